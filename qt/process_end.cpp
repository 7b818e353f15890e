/*
 * Both endings flush the C streams themselves, because `_Exit` skips that along with the
 * destructors.
 */
#include "qt/process_end.h"

#include <cstdio>
#include <cstdlib>

namespace qtrt {

void ProcessEnd::EndNow() {
  std::fflush(nullptr);
  std::_Exit(0);
}

void ProcessEnd::EndAfterFailure(const std::string& what) {
  std::fprintf(stderr, "tilmora: %s\n", what.c_str());
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace qtrt
