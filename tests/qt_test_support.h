#pragma once

#include "runtime/form.h"
#include "runtime/manual_clock.h"
#include "runtime/random_source.h"
#include "runtime/wave_device.h"

#include <memory>
#include <string>
#include <vector>

namespace qtrt::testing {

class NoSound final : public runtime::WaveDevice {
 public:
  std::unique_ptr<runtime::WaveChannel> NewChannel() override;
};

class RecordedEnd final : public runtime::ProgramEnd {
 public:
  void EndNow() override { ++ends_; }
  void EndAfterFailure(const std::string&) override { ++ends_; }
  int Ends() const { return ends_; }

 private:
  int ends_{0};
};

// What the form's handlers heard, in order: "Form MouseMove", "ButtonA Click" ...
struct EventLog {
  std::vector<std::string> events;
  int cancelUnload{0};  // what the `Unload` handler sets its cancel flag to
  std::vector<std::string> Take();
};

// A form small enough to reason about pixel by pixel, with a control of each kind:
//   FrameA (caption, BackColor 192, 64, 0) holding LabelIn (bordered, centred tally);
//   LabelBack on the form, transparent, partly under FrameA;
//   ImageA (test_picture.xpm) partly under the opaque LabelOnImage;
//   LabelRight (right-aligned) and LabelHidden (not visible);
//   ButtonA (default, TabIndex 1), ButtonB (TabIndex 0), ButtonC (picture, tool tip,
//   TabIndex 2), all graphical.
runtime::FormLayout TestLayout();

// The platform's parts for a form in a test, with every handler logging to `log`.
struct TestPlatform {
  runtime::ManualClock clock;
  runtime::ScriptedRandom random;
  NoSound sound;
  RecordedEnd end;
  runtime::Platform platform{clock, random, sound, end, {}};
};

std::unique_ptr<runtime::Form> MakeTestForm(TestPlatform& platform, EventLog& log);

}  // namespace qtrt::testing
