#include "qt/button_view.h"

#include "qt/colours.h"
#include "qt/edges.h"
#include "qt/fonts.h"
#include "qt/pictures.h"
#include "qt/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

namespace qtrt {
namespace {

constexpr runtime::Colour kButtonFace{0x8000000Fu};
// From the button's side to its dotted focus rectangle.
constexpr int kFocusInset{4};

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

ButtonView::ButtonView(runtime::CommandButton& button, QWidget* parent)
    : QAbstractButton{parent}, button_{button} {
  setObjectName(QString::fromStdString(button.Name()));
  setGeometry(PixelRect(button.Place()));
  setFont(ToQFont(button.Font()));
  setLayoutDirection(button.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  setText(QString::fromStdString(button.Caption()));
  if (!button.ToolTipText().empty()) setToolTip(QString::fromStdString(button.ToolTipText()));
  if (button.Style() == runtime::ButtonStyle::Graphical) picture_ = LoadPicture(button.Picture());
  setFocusPolicy(button.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
  setMouseTracking(true);
  // A move over the button, enabled or not, is the button's; never the form's.
  setAttribute(Qt::WA_NoMousePropagation);
  setEnabled(button.Enabled());
  setVisible(button.Visible());
  connect(this, &QAbstractButton::clicked, this, [this] { button_.Click(); });
  button_.SetObserver(this);
}

ButtonView::~ButtonView() { button_.SetObserver(nullptr); }

void ButtonView::PropertyChanged(runtime::Property property) {
  switch (property) {
    case runtime::Property::Enabled:
      // Qt would hand the focus on to the next button; the original platform leaves
      // it with no control, so that Enter then goes to the default button.
      if (!button_.Enabled() && window()->focusWidget() == this) clearFocus();
      setEnabled(button_.Enabled());
      break;
    case runtime::Property::Visible:
      setVisible(button_.Visible());
      break;
    default:
      update();
      break;
  }
}

bool ButtonView::event(QEvent* event) {
  const bool handled{QAbstractButton::event(event)};
  // The style takes the attribute away from buttons when it polishes them; the face
  // covers the whole button, so nothing beneath need repaint with it.
  if (event->type() == QEvent::Polish) setAttribute(Qt::WA_OpaquePaintEvent);
  return handled;
}

bool ButtonView::ShowsAsDefault() const {
  const QWidget* focus{window()->focusWidget()};
  if (focus == this) return true;
  return button_.Default() && qobject_cast<const ButtonView*>(focus) == nullptr;
}

void ButtonView::paintEvent(QPaintEvent*) {
  QPainter painter{this};
  const bool graphical{button_.Style() == runtime::ButtonStyle::Graphical};
  painter.fillRect(rect(), ToQColor(graphical ? button_.BackColor() : kButtonFace));

  QRect edge{rect()};
  if (ShowsAsDefault()) {
    DrawLineFrame(painter, edge, edge::kDarkShadow);
    edge.adjust(1, 1, -1, -1);
  }
  const bool pushed{isDown()};
  if (pushed) {
    DrawLineFrame(painter, edge, edge::kShadow);
  } else {
    DrawRaisedEdge(painter, edge);
  }

  // A pushed button's face moves a pixel down and to the right.
  const QPoint shift{pushed ? QPoint{1, 1} : QPoint{0, 0}};
  const QRect inside{edge.adjusted(2, 2, -2, -2)};
  painter.save();
  painter.setClipRect(inside);
  if (!picture_.isNull()) {
    const QPoint corner{(width() - picture_.width()) / 2, (height() - picture_.height()) / 2};
    painter.drawPixmap(corner + shift, picture_);
  }
  if (!text().isEmpty()) {
    QTextOption option{Qt::AlignCenter};
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    const QRectF area{inside.translated(shift)};
    if (isEnabled()) {
      painter.setPen(ToQColor(runtime::kButtonTextColour));
    } else {
      // Embossed, as the original platform greys a disabled caption.
      painter.setPen(edge::kHighlight);
      painter.drawText(area.translated(1, 1), text(), option);
      painter.setPen(edge::kShadow);
    }
    painter.drawText(area, text(), option);
  }
  painter.restore();

  if (hasFocus()) {
    DrawFocusRect(painter, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset));
  }
}

void ButtonView::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(*event)) {
    event->accept();
    button_.Click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void ButtonView::mouseMoveEvent(QMouseEvent* event) {
  QAbstractButton::mouseMoveEvent(event);
  event->accept();
  button_.MouseMove();
}

}  // namespace qtrt
