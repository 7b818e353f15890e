#pragma once

#include "runtime/properties.h"

#include <QRect>

#include <cmath>

namespace qtrt {

// 15 twips to the pixel at 96 dots per inch, rounded to the nearest pixel.
inline int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

inline QRect PixelRect(const runtime::Bounds& bounds) {
  return QRect{TwipsToPixels(bounds.left), TwipsToPixels(bounds.top), TwipsToPixels(bounds.width),
               TwipsToPixels(bounds.height)};
}

}  // namespace qtrt
