#include "qt/label_view.h"

#include "qt/colours.h"
#include "qt/edges.h"
#include "qt/fonts.h"
#include "qt/twips.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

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

// The original faces set the baseline 0.905 em below the top of a line and start a new
// line every 1.15 em; the stand-ins keep more room above and between their lines, so
// with their own metrics a caption would sit lower and a wrapped one would not fit its
// box. Lines are therefore placed by the original metrics.
constexpr double kAscentEm{0.905};
constexpr double kLineEm{1.15};

void DrawCaption(QPainter& painter, const QRect& box, const QString& caption, const QTextOption& option) {
  const QFont& font{painter.font()};
  QTextLayout layout{caption, font, painter.device()};
  layout.setTextOption(option);
  layout.beginLayout();
  const double pitch{std::round(kLineEm * font.pixelSize())};
  const double baseline{std::round(kAscentEm * font.pixelSize())};
  for (int index{0};; ++index) {
    QTextLine line{layout.createLine()};
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    line.setPosition({0.0, index * pitch + baseline - line.ascent()});
  }
  layout.endLayout();
  layout.draw(&painter, box.topLeft());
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
  DrawCaption(painter, text, QString::fromStdString(label_.Caption()), option);
}

}  // namespace qtrt
