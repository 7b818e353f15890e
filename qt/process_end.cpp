#include "qt/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace qtrt {

void ProcessEnd::EndNow() {
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace qtrt
