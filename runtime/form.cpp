/*
 * Builds a form's controls from its layout, finds them by name and delivers the form's own events.
 * The form, its buttons and its timers share one dispatcher, so their handlers take turns.
 * Controls hold references to that dispatcher, which is declared before them in the class and
 * therefore outlives them.
 */
#include "runtime/form.h"

#include <cstdlib>

namespace runtime {

// The failure callback captures `this`, which stays valid because a form can be neither copied nor
// moved.
Form::Form(const FormLayout& layout, Platform& platform)
    : props_{layout.form},
      platform_{platform},
      dispatcher_{[this](const std::string& what) { platform_.programEnd.EndAfterFailure(what); }} {
  for (const auto& frame : layout.frames) frames_.push_back(std::make_unique<Frame>(frame));
  for (const auto& label : layout.labels) {
    // Frames must already be made, since GetFrame aborts on an unknown name. The pointer stays
    // good as the vector grows because each frame has its own allocation.
    const Frame* container = label.container.empty() ? nullptr : &GetFrame(label.container);
    labels_.push_back(std::make_unique<Label>(label, container));
  }
  for (const auto& button : layout.buttons) {
    buttons_.push_back(std::make_unique<CommandButton>(button, dispatcher_));
  }
  for (const auto& image : layout.images) images_.push_back(std::make_unique<Image>(image));
  for (const auto& player : layout.players) {
    players_.push_back(std::make_unique<MMControl>(player, platform_.waveDevice.NewChannel(),
                                                   platform_.driveRoot));
  }
  // Last: an enabled timer begins to count as it is made.
  for (const auto& timer : layout.timers) {
    timers_.push_back(std::make_unique<MessageTimer>(timer, platform_.clock, dispatcher_));
  }
}

// When two controls of one kind share a name, the first in creation order is found.
template <typename T>
T& Form::Find(const std::vector<std::unique_ptr<T>>& controls, std::string_view name) {
  for (const auto& control : controls) {
    if (control->Name() == name) return *control;
  }
  // A handler naming a control that the layout lacks is a fault of the program itself.
  std::abort();
}

Label& Form::GetLabel(std::string_view name) { return Find(labels_, name); }
Frame& Form::GetFrame(std::string_view name) { return Find(frames_, name); }
CommandButton& Form::GetButton(std::string_view name) { return Find(buttons_, name); }
Image& Form::GetImage(std::string_view name) { return Find(images_, name); }
MessageTimer& Form::GetTimer(std::string_view name) { return Find(timers_, name); }
MMControl& Form::GetPlayer(std::string_view name) { return Find(players_, name); }

void Form::Load() {
  dispatcher_.Deliver([this] {
    if (load_) load_();
  });
}

void Form::MouseMove() {
  dispatcher_.Deliver([this] {
    if (mouseMove_) mouseMove_();
  });
}

bool Form::Unload() {
  if (Ended()) return false;
  // Clears a refusal left by an earlier attempt; with no handler set it stays 0 and the form goes.
  unloadCancel_ = 0;
  dispatcher_.Deliver([this] {
    if (unload_) unload_(unloadCancel_);
  });
  return unloadCancel_ == 0;
}

void Form::End() {
  // Delivery stops first, so an event raised during EndNow reaches no handler.
  dispatcher_.End();
  platform_.programEnd.EndNow();
}

}  // namespace runtime
