/*
 * Drives a one-button, one-timer form with a hand-moved clock and a program end that only records,
 * to pin down when unloading succeeds and what a throwing handler leaves running.
 */
#include "runtime/form.h"

#include "runtime/manual_clock.h"
#include "runtime/random_source.h"
#include "tests/recording_wave_device.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {
namespace {

class CountedEnd final : public ProgramEnd {
 public:
  void EndNow() override { ++ends; }
  void EndAfterFailure(const std::string& what) override { failures.push_back(what); }
  int ends{0};
  std::vector<std::string> failures;
};

struct FormTest : ::testing::Test {
  static FormLayout OneButton() {
    FormLayout layout;
    layout.form = {.name = "FormT"};
    layout.buttons = {{.name = "Go"}};
    layout.timers = {{"Tick", 100, true}};
    return layout;
  }

  ManualClock clock;
  ScriptedRandom random;
  tests::RecordingWaveDevice device;
  CountedEnd end;
  // Members are built in declaration order, so the clock, random source, device and end must stand
  // above the platform that takes them, and the platform above the form.
  Platform platform{clock, random, device, end, {}};
  Form form{OneButton(), platform};
  std::vector<std::string> heard;
};

TEST_F(FormTest, UnloadRunsItsHandlerUntilTheProgramEnds) {
  int keep{1};
  form.OnUnload([&](int& cancel) {
    heard.push_back("Unload");
    cancel = keep;
  });
  EXPECT_FALSE(form.Unload());  // the handler kept the form
  keep = 0;
  EXPECT_TRUE(form.Unload());
  form.End();
  // Once ended, the form refuses to unload and skips its handler, so three calls leave only two
  // entries.
  EXPECT_FALSE(form.Unload());
  EXPECT_EQ(heard, (std::vector<std::string>{"Unload", "Unload"}));
  EXPECT_EQ(end.ends, 1);
}

TEST_F(FormTest, AFailingHandlerEndsTheProgramAndSaysWhy) {
  form.GetButton("Go").OnClick([] { throw std::runtime_error{"no such file"}; });
  form.GetTimer("Tick").OnTimer([&] { heard.push_back("Tick"); });
  form.GetButton("Go").Click();
  // Time enough for several ticks of the timer, none of which may be heard after the failure.
  clock.Advance(Milliseconds{500});
  form.MouseMove();
  EXPECT_EQ(end.failures, (std::vector<std::string>{"no such file"}));
  EXPECT_EQ(end.ends, 0);
  EXPECT_TRUE(form.Ended());
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace runtime
