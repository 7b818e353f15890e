/*
 * Shows an image control's picture, observing the control from construction to destruction so that
 * visibility changes reach the widget and other changes cause a repaint.
 */
#include "qt/image_view.h"

#include "qt/pictures.h"
#include "qt/twips.h"

#include <QPainter>

namespace qtrt {

ImageView::ImageView(runtime::Image& image, QWidget* parent)
    : QWidget{parent}, image_{image} {
  setObjectName(QString::fromStdString(image.Name()));
  setGeometry(PixelRect(image.Place()));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_NoMousePropagation);
  setVisible(image.Visible());
  image_.SetObserver(this);
}

ImageView::~ImageView() { image_.SetObserver(nullptr); }

void ImageView::PropertyChanged(runtime::Property property) {
  if (property == runtime::Property::Visible) {
    setVisible(image_.Visible());
  } else {
    update();
  }
}

void ImageView::paintEvent(QPaintEvent*) {
  // A failed load is stored too, as a null pixmap, so later paints neither retry it nor draw.
  if (!picture_) picture_ = LoadPicture(image_.Picture());
  if (picture_->isNull()) return;
  QPainter painter{this};
  painter.drawPixmap(0, 0, *picture_);
}

}  // namespace qtrt
