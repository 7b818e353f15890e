#include "qt/form_window.h"

#include "qt/button_view.h"
#include "qt/colours.h"
#include "qt/frame_view.h"
#include "qt/image_view.h"
#include "qt/label_view.h"
#include "qt/twips.h"
#include "qt/x11_window_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <map>
#include <string>

namespace qtrt {
namespace {

constexpr int kBorderNone{0};
constexpr int kMaximized{2};

}  // namespace

FormWindow::FormWindow(runtime::Form& form) : QWidget{nullptr}, form_{form} {
  const runtime::FormProps& props{form.Props()};
  setObjectName(QString::fromStdString(props.name));
  setWindowTitle(QString::fromStdString(form.Caption()));
  if (props.borderStyle == kBorderNone) setWindowFlag(Qt::FramelessWindowHint);
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);

  // Later siblings stack in front of earlier ones.
  for (const auto& image : form.Images()) new ImageView{*image, this};
  std::map<const runtime::Frame*, QWidget*> frameViews;
  for (const auto& label : form.Labels()) {
    if (label->Container() == nullptr) new LabelView{*label, this};
  }
  for (const auto& frame : form.Frames()) frameViews[frame.get()] = new FrameView{*frame, this};
  for (const auto& label : form.Labels()) {
    if (label->Container() != nullptr) new LabelView{*label, frameViews.at(label->Container())};
  }
  for (const auto& button : form.Buttons()) {
    auto* view = new ButtonView{*button, this};
    tabOrder_.push_back(view);
    if (button->Default()) defaultButton_ = view;
  }

  std::stable_sort(tabOrder_.begin(), tabOrder_.end(), [](ButtonView* a, ButtonView* b) {
    return a->Button().TabIndex() < b->Button().TabIndex();
  });
  for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
    QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
  }
  // The default button's outline follows the focus.
  focusOutline_ = connect(qApp, &QApplication::focusChanged, this, [this] {
    if (defaultButton_ != nullptr) defaultButton_->update();
  });
}

// ~QWidget closes the window, which moves the focus, after our members are gone: the
// outline stops listening first.
FormWindow::~FormWindow() { disconnect(focusOutline_); }

void FormWindow::ShowOnScreen() {
  const runtime::FormProps& props{form_.Props()};
  QScreen* screen{QGuiApplication::primaryScreen()};
  const QRect area{screen->geometry()};
  if (props.windowState == kMaximized) {
    // Without a window manager the full-screen state alone leaves the window at its
    // size hint: it takes the screen's geometry itself.
    setGeometry(area);
  } else {
    QRect inner{0, 0, TwipsToPixels(props.clientWidth), TwipsToPixels(props.clientHeight)};
    inner.moveCenter(area.center());
    setGeometry(inner);
  }
  // The task-bar state must be on the native window before it maps.
  if (!props.showInTaskbar) {
    winId();
    SetSkipTaskbar(*this);
  }
  FocusFirstButton();
  if (props.windowState == kMaximized) {
    showFullScreen();
  } else {
    show();
  }
  activateWindow();
}

void FormWindow::FocusFirstButton() {
  for (ButtonView* view : tabOrder_) {
    const runtime::CommandButton& button{view->Button()};
    if (button.Enabled() && button.Visible() && button.TabStop()) {
      view->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter{this};
  painter.fillRect(event->rect(), ToQColor(form_.BackColor()));
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Reached only while no button has the focus.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      defaultButton_ != nullptr) {
    event->accept();
    defaultButton_->Button().Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void FormWindow::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  form_.MouseMove();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (form_.Ended()) return;
  if (form_.Unload()) {
    form_.End();
  } else {
    event->ignore();
  }
}

}  // namespace qtrt
