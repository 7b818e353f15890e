#pragma once

#include "runtime/control.h"

#include <QWidget>

namespace qtrt {

// A frame: `BackColor` with the etched line, its caption breaking the line's top at
// the right end, as right-to-left order puts it.
class FrameView final : public QWidget, public runtime::ControlObserver {
  Q_OBJECT

 public:
  FrameView(runtime::Frame& frame, QWidget* parent);
  ~FrameView() override;

  void PropertyChanged(runtime::Property property) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  runtime::Frame& frame_;
};

}  // namespace qtrt
