#pragma once

#include "runtime/form.h"

namespace qtrt {

// Ends the process at once with status 0, as the original platform's `End` does.
// No destructor runs: Qt's audio sinks spin the event loop when destroyed, which
// would let events in after the program's end.
class ProcessEnd final : public runtime::ProgramEnd {
 public:
  [[noreturn]] void EndNow() override;
  // Status 1, with one line on stderr, where the original would show its error box.
  [[noreturn]] void EndAfterFailure(const std::string& what) override;
};

}  // namespace qtrt
