#pragma once

#include "runtime/properties.h"

#include <QColor>

namespace qtrt {

// A stored colour as Qt paints it; a system colour (&H800000nn&) takes the original
// platform's standard scheme, which is what the layout was designed against.
QColor ToQColor(runtime::Colour colour);

// The standard scheme's parts of a three-dimensional edge.
namespace edge {
inline const QColor kHighlight{255, 255, 255};
inline const QColor kLight{192, 192, 192};
inline const QColor kShadow{128, 128, 128};
inline const QColor kDarkShadow{0, 0, 0};
}  // namespace edge

}  // namespace qtrt
