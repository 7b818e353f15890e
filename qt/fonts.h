#pragma once

#include "runtime/properties.h"

#include <QFont>

namespace qtrt {

// Stands installed fonts that shape and join Arabic in for the original platform's
// families. Must run before the first font is resolved.
void InstallFontSubstitutions();

// Bold as stored, sized points × 4/3 to the nearest pixel (27.75 pt is 37 px).
QFont ToQFont(const runtime::Font& font);

}  // namespace qtrt
