#pragma once

#include "runtime/control.h"

#include <QAbstractButton>
#include <QPixmap>

namespace qtrt {

// A command button. In the graphical style its face is `BackColor`, flat and exact,
// enabled or not, with its picture centred and whole; the caption greys when it is
// disabled. Enter clicks the button with the focus and Space clicks it on release.
class ButtonView final : public QAbstractButton, public runtime::ControlObserver {
  Q_OBJECT

 public:
  ButtonView(runtime::CommandButton& button, QWidget* parent);
  ~ButtonView() override;

  runtime::CommandButton& Button() { return button_; }

  void PropertyChanged(runtime::Property property) override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // Drawn with the black outline of the button that Enter clicks: the one with the
  // focus, or the default button while no button has it.
  bool ShowsAsDefault() const;

  runtime::CommandButton& button_;
  QPixmap picture_;
};

}  // namespace qtrt
