#pragma once

#include "runtime/control.h"

#include <QWidget>

namespace qtrt {

// A label: its box in `BackColor` (or nothing, when transparent), its caption in
// right-to-left order, and the border of `BorderStyle` 1.
class LabelView final : public QWidget, public runtime::ControlObserver {
  Q_OBJECT

 public:
  LabelView(runtime::Label& label, QWidget* parent);
  ~LabelView() override;

  void PropertyChanged(runtime::Property property) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  runtime::Label& label_;
};

}  // namespace qtrt
