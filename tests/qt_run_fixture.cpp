// The form run time as the program starts it, on the test layout: `Load` enables a
// short timer whose tick ends the program, so a run that shows its window ends with 0.
// With FIXTURE_TICK_FAILS set in its environment, the tick's handler fails instead.
#include "qt/run.h"
#include "tests/qt_test_support.h"

#include <cstdlib>
#include <stdexcept>

namespace {

class EndingForm final : public runtime::Form {
 public:
  explicit EndingForm(runtime::Platform& platform)
      : Form{Layout(), platform}, timer_{GetTimer("TimerEnd")} {
    OnLoad([this] { timer_.SetEnabled(true); });
    timer_.OnTimer([this] {
      if (std::getenv("FIXTURE_TICK_FAILS") != nullptr) throw std::runtime_error{"the tick failed"};
      End();
    });
  }

 private:
  static runtime::FormLayout Layout() {
    runtime::FormLayout layout{qtrt::testing::TestLayout()};
    layout.timers.push_back({.name = "TimerEnd", .interval = 50, .enabled = false});
    return layout;
  }

  runtime::MessageTimer& timer_;
};

}  // namespace

int main(int argc, char** argv) {
  return qtrt::Run(argc, argv, [](runtime::Platform& platform) {
    return std::make_unique<EndingForm>(platform);
  });
}
