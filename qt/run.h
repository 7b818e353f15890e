#pragma once

#include "runtime/form.h"

#include <functional>
#include <memory>

namespace qtrt {

using FormFactory = std::function<std::unique_ptr<runtime::Form>(runtime::Platform&)>;

// The form run time made real with Qt: makes the start form with `make`, raises its
// `Load`, shows its window and delivers events until the program ends. Returns the
// process's exit status (1, with one line on stderr, when there is no display).
int Run(int argc, char** argv, const FormFactory& make);

}  // namespace qtrt
