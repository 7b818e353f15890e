#include "qt/label_view.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include "qt/colours.h"
#include "qt/edges.h"
#include "qt/fonts.h"
#include "qt/twips.h"

namespace qtrt {
namespace {

Qt::Alignment HorizontalAlignment(runtime::Alignment alignment) {
  // Absolute: right-to-left order changes how the text reads, not where it stands.
  switch (alignment) {
    case runtime::Alignment::Right:
      return Qt::AlignRight | Qt::AlignAbsolute;
    case runtime::Alignment::Center:
      return Qt::AlignHCenter;
    case runtime::Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignAbsolute;
}

// The stand-in fonts keep more room above the line than the originals, whose ascent is
// about 0.905 em: set from the top, their text would sit lower than it was laid out.
int Lift(const QFont& font) {
  const int designed = static_cast<int>(std::lround(0.905 * font.pixelSize()));
  return std::max(0, QFontMetrics{font}.ascent() - designed);
}

}  // namespace

LabelView::LabelView(runtime::Label& label, QWidget* parent) : QWidget{parent}, label_{label} {
  setObjectName(QString::fromStdString(label.Name()));
  setGeometry(PixelRect(label.Place()));
  setFont(ToQFont(label.Font()));
  setLayoutDirection(label.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  setFocusPolicy(Qt::NoFocus);
  // The pointer over a label is over the label: the form beneath hears nothing.
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_OpaquePaintEvent, label.BackStyle() == runtime::BackStyle::Opaque);
  setVisible(label.Visible());
  label_.SetObserver(this);
}

LabelView::~LabelView() { label_.SetObserver(nullptr); }

void LabelView::PropertyChanged(runtime::Property property) {
  if (property == runtime::Property::Visible) {
    setVisible(label_.Visible());
  } else {
    update();
  }
}

void LabelView::paintEvent(QPaintEvent*) {
  QPainter painter{this};
  QRect text{rect()};
  if (label_.BackStyle() == runtime::BackStyle::Opaque) {
    painter.fillRect(rect(), ToQColor(label_.BackColor()));
  }
  if (label_.BorderStyle() == runtime::BorderStyle::FixedSingle) {
    DrawSunkenEdge(painter, rect());
    text.adjust(2, 2, -2, -2);
  }
  QTextOption option{HorizontalAlignment(label_.Alignment()) | Qt::AlignTop};
  option.setWrapMode(QTextOption::WordWrap);
  option.setTextDirection(layoutDirection());
  painter.setPen(ToQColor(label_.ForeColor()));
  painter.setClipRect(text);
  painter.drawText(QRectF{text.translated(0, -Lift(font()))}, QString::fromStdString(label_.Caption()),
                   option);
}

}  // namespace qtrt
