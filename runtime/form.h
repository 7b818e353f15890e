#pragma once

#include "runtime/clock.h"
#include "runtime/control.h"
#include "runtime/dispatcher.h"
#include "runtime/message_timer.h"
#include "runtime/mm_control.h"
#include "runtime/random_source.h"
#include "runtime/wave_device.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct FormProps {
  std::string name;
  std::string caption;
  int borderStyle{2};
  int windowState{0};
  bool maxButton{true};
  bool minButton{true};
  bool showInTaskbar{true};
  int startUpPosition{0};
  int clientWidth{0};  // twips
  int clientHeight{0};
  Colour backColor{};
  std::string icon;  // the name of an embedded icon
};

// A form's stored layout: every control with its stored values, in creation order.
struct FormLayout {
  FormProps form;
  std::vector<FrameProps> frames;
  std::vector<LabelProps> labels;
  std::vector<CommandButtonProps> buttons;
  std::vector<ImageProps> images;
  std::vector<TimerProps> timers;
  std::vector<PlayerProps> players;
};

// Ends the program at once; no further event is handled and no `Unload` runs.
class ProgramEnd {
 public:
  virtual ~ProgramEnd() = default;
  virtual void EndNow() = 0;
  // The end after a handler failed, saying what failed.
  virtual void EndAfterFailure(const std::string& what) = 0;
};

// What the form run time is given by the platform that hosts it.
struct Platform {
  Clock& clock;
  RandomSource& random;
  WaveDevice& waveDevice;
  ProgramEnd& programEnd;
  std::filesystem::path driveRoot;
};

// A form made from its stored layout, with the events that it delivers to handlers.
class Form {
 public:
  Form(const FormLayout& layout, Platform& platform);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const FormProps& Props() const { return props_; }
  const std::string& Caption() const { return props_.caption; }
  Colour BackColor() const { return props_.backColor; }

  Label& GetLabel(std::string_view name);
  Frame& GetFrame(std::string_view name);
  CommandButton& GetButton(std::string_view name);
  Image& GetImage(std::string_view name);
  MessageTimer& GetTimer(std::string_view name);
  MMControl& GetPlayer(std::string_view name);

  const std::vector<std::unique_ptr<Frame>>& Frames() const { return frames_; }
  const std::vector<std::unique_ptr<Label>>& Labels() const { return labels_; }
  const std::vector<std::unique_ptr<CommandButton>>& Buttons() const { return buttons_; }
  const std::vector<std::unique_ptr<Image>>& Images() const { return images_; }

  void OnLoad(std::function<void()> handler) { load_ = std::move(handler); }
  void OnMouseMove(std::function<void()> handler) { mouseMove_ = std::move(handler); }
  void OnUnload(std::function<void(int& cancel)> handler) { unload_ = std::move(handler); }

  // Raised by the host: before the form first shows; the pointer over the bare form.
  void Load();
  void MouseMove();
  // The window closed by any means but the program's end: runs `Unload`, and true when
  // the form goes (no handler set the cancel flag).
  bool Unload();

  // The program's end, at once.
  void End();
  bool Ended() const { return dispatcher_.Ended(); }

  RandomSource& Random() { return platform_.random; }

 private:
  template <typename T>
  static T& Find(const std::vector<std::unique_ptr<T>>& controls, std::string_view name);

  FormProps props_;
  Platform& platform_;
  Dispatcher dispatcher_;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::unique_ptr<Label>> labels_;
  std::vector<std::unique_ptr<CommandButton>> buttons_;
  std::vector<std::unique_ptr<Image>> images_;
  std::vector<std::unique_ptr<MMControl>> players_;
  std::vector<std::unique_ptr<MessageTimer>> timers_;
  std::function<void()> load_;
  std::function<void()> mouseMove_;
  std::function<void(int&)> unload_;
  int unloadCancel_{0};
};

}  // namespace runtime
