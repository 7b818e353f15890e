#pragma once

#include "runtime/control.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace qtrt {

// An image control: its picture at its own size from the top-left corner, and
// nothing where the picture is not.
class ImageView final : public QWidget, public runtime::ControlObserver {
  Q_OBJECT

 public:
  ImageView(runtime::Image& image, QWidget* parent);
  ~ImageView() override;

  void PropertyChanged(runtime::Property property) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  runtime::Image& image_;
  // Read at the first paint: a hidden image costs nothing.
  std::optional<QPixmap> picture_;
};

}  // namespace qtrt
