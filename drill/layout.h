#pragma once

#include "runtime/form.h"

namespace drill {

// Form2 as it is stored: all 49 controls with their stored values.
const runtime::FormLayout& Form2Layout();

}  // namespace drill
