#pragma once

#include "runtime/form.h"

#include <QWidget>

#include <vector>

namespace qtrt {

class ButtonView;

// The window of a form, with one view per control. Views stack as on the original
// platform: the image behind the labels, and frames and buttons in front of both.
// Only the buttons take the focus, in `TabIndex` order. Enter with no button focused
// clicks the default button; moves of the pointer over the bare form raise the
// form's `MouseMove`; closing the window runs `Unload`.
class FormWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit FormWindow(runtime::Form& form);
  ~FormWindow() override;

  // Shows the window as its stored state asks (maximized: full screen), out of the
  // task bar when asked, with the focus on the first button in tab order.
  void ShowOnScreen();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FocusFirstButton();

  runtime::Form& form_;
  std::vector<ButtonView*> tabOrder_;
  ButtonView* defaultButton_{nullptr};
  QMetaObject::Connection focusOutline_;
};

}  // namespace qtrt
