/*
 * Paints a frame control from its run-time object and keeps the widget in step with it. The
 * constructor copies name, place, font, reading order and visibility once, then registers as the
 * object's observer. After that a change of `Visible` shows or hides the widget, while other
 * changes only schedule a repaint, which reads colours and caption afresh.
 */
#include "qt/frame_view.h"

#include "qt/colours.h"
#include "qt/edges.h"
#include "qt/fonts.h"
#include "qt/twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace qtrt {
namespace {

// From the frame's side to its caption, and around the caption on the line.
constexpr int kCaptionInset{8};
constexpr int kCaptionGap{2};

}  // namespace

FrameView::FrameView(runtime::Frame& frame, QWidget* parent) : QWidget{parent}, frame_{frame} {
  setObjectName(QString::fromStdString(frame.Name()));
  setGeometry(PixelRect(frame.Place()));
  setFont(ToQFont(frame.Font()));
  setLayoutDirection(frame.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoMousePropagation);
  // A promise to Qt that painting covers the whole widget; the fill that opens `paintEvent` keeps
  // it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setVisible(frame.Visible());
  frame_.SetObserver(this);
}

// The frame must outlive its view, as it is still called here.
FrameView::~FrameView() { frame_.SetObserver(nullptr); }

void FrameView::PropertyChanged(runtime::Property property) {
  if (property == runtime::Property::Visible) {
    setVisible(frame_.Visible());
  } else {
    update();
  }
}

void FrameView::paintEvent(QPaintEvent*) {
  QPainter painter{this};
  const QColor back{ToQColor(frame_.BackColor())};
  painter.fillRect(rect(), back);

  const QString caption{QString::fromStdString(frame_.Caption())};
  const QFontMetrics metrics{font()};
  // The line runs through the middle of the caption's first line.
  const int lineTop{caption.isEmpty() ? 0 : metrics.height() / 2};
  DrawEtchedEdge(painter, rect().adjusted(0, lineTop, 0, 0));
  if (caption.isEmpty()) return;

  const bool rightToLeft{layoutDirection() == Qt::RightToLeft};
  // In a frame 100 pixels wide the caption gets at most 84; the clip below cuts the rest.
  const int textWidth{std::min(metrics.horizontalAdvance(caption),
                               width() - 2 * kCaptionInset)};
  // At width 100, a caption of 30 starts at 62 in right-to-left order, else at 8.
  const int textLeft{rightToLeft ? width() - kCaptionInset - textWidth : kCaptionInset};
  const QRect textRect{textLeft, 0, textWidth, metrics.height()};
  // Wipes the line behind the caption and two pixels to each side, so it must follow the edge and
  // precede the text.
  painter.fillRect(textRect.adjusted(-kCaptionGap, 0, kCaptionGap, 0), back);

  QTextOption option{(rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute |
                     Qt::AlignTop};
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(layoutDirection());
  painter.setPen(ToQColor(frame_.ForeColor()));
  painter.setClipRect(textRect);
  painter.drawText(QRectF{textRect}, caption, option);
}

}  // namespace qtrt
