/*
 * Builds the controls by copying their property structs into members, and carries the two flows
 * that follow: property changes go out through the observer, and button input comes in through the
 * dispatcher. A click or mouse move becomes a closure handed to the dispatcher, which looks at the
 * button's state when it runs, not when it was made.
 */
#include "runtime/control.h"

#include <utility>

namespace runtime {

Control::Control(std::string name, Bounds bounds, bool visible, const Frame* container)
    : name_{std::move(name)}, bounds_{bounds}, visible_{visible}, container_{container} {}

void Control::SetVisible(bool visible) { Assign(visible_, visible, Property::Visible); }

void Control::Changed(Property property) {
  // A control without a view is valid: its value still changes, just with nobody told.
  if (observer_ != nullptr) observer_->PropertyChanged(property);
}

// The container name in the props is not read here, so the caller has to resolve it to the frame
// pointer it passes.
Label::Label(const LabelProps& props, const Frame* container)
    : Control{props.name, props.bounds, props.visible, container},
      caption_{props.caption},
      font_{props.font},
      foreColor_{props.foreColor},
      backColor_{props.backColor},
      backStyle_{props.backStyle},
      alignment_{props.alignment},
      borderStyle_{props.borderStyle} {}

Frame::Frame(const FrameProps& props)
    : Control{props.name, props.bounds, true, nullptr},
      caption_{props.caption},
      font_{props.font},
      foreColor_{props.foreColor},
      backColor_{props.backColor} {}

Image::Image(const ImageProps& props)
    : Control{props.name, props.bounds, props.visible, nullptr}, picture_{props.picture} {}

CommandButton::CommandButton(const CommandButtonProps& props, Dispatcher& dispatcher)
    : Control{props.name, props.bounds, true, nullptr},
      caption_{props.caption},
      font_{props.font},
      backColor_{props.backColor},
      style_{props.style},
      picture_{props.picture},
      toolTipText_{props.toolTipText},
      default_{props.isDefault},
      tabIndex_{props.tabIndex},
      tabStop_{props.tabStop},
      enabled_{props.enabled},
      dispatcher_{dispatcher} {}

void CommandButton::Click() {
  // Checked again when the event is delivered: an earlier event in the queue may
  // have locked the button.
  dispatcher_.Deliver([this] {
    // With two clicks queued, a first handler that calls SetEnabled(false) leaves the second to do
    // nothing. The click_ test is needed because calling an empty std::function throws.
    if (enabled_ && click_) click_();
  });
}

void CommandButton::MouseMove() {
  // The closure holds a bare this, as in Click, so the button must still exist when it runs.
  dispatcher_.Deliver([this] {
    if (enabled_ && mouseMove_) mouseMove_();
  });
}

}  // namespace runtime
