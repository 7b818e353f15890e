/*
 * Holds the state of a form's controls apart from whatever draws them. A control starts from a
 * plain property struct, and a view attaches itself as observer, reads the getters and is told
 * when a setter really changes a value. Input takes the opposite way: the view calls Click or
 * MouseMove on a button, which passes through the dispatcher to the stored handler. Properties
 * without a setter keep the value they were built with.
 */
#pragma once

#include "runtime/dispatcher.h"
#include "runtime/properties.h"

#include <functional>
#include <string>

namespace runtime {

class Frame;

// Told of every change of a shown property; the view of a control implements it.
class ControlObserver {
 public:
  virtual ~ControlObserver() = default;
  // Carries no value, just which property changed; the new value is read back from the control's
  // getter.
  virtual void PropertyChanged(Property property) = 0;
};

// What every visible control of a form shares: its name, place and visibility.
class Control {
 public:
  Control(std::string name, Bounds bounds, bool visible, const Frame* container);
  virtual ~Control() = default;
  // A copy would carry the same observer pointer and report its own changes to the view of the
  // original.
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  const Bounds& Place() const { return bounds_; }
  // Null for a control that was given no frame; frames, images and buttons pass null themselves.
  const Frame* Container() const { return container_; }
  // A constant for every control, so it has no field and never raises a change.
  bool RightToLeft() const { return true; }

  // The control's own flag: the container is not consulted, so a label inside a hidden frame can
  // still return true.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Holds one observer, so a second call replaces the first and null detaches it. Nothing is
  // reported on attaching; a view has to read the current values itself.
  void SetObserver(ControlObserver* observer) { observer_ = observer; }

 protected:
  void Changed(Property property);

  template <typename T>
  void Assign(T& member, const T& value, Property property) {
    // Setting an equal value is silent: SetCaption("A") on a label already showing "A" notifies
    // nobody, while "B" notifies once.
    if (member == value) return;
    // Stored before the notification, because the observer runs inside this call and must find the
    // new value in the getter.
    member = value;
    Changed(property);
  }

 private:
  std::string name_;
  Bounds bounds_;
  bool visible_;
  // Not owned, and neither is the observer below; the control deletes neither.
  const Frame* container_;
  ControlObserver* observer_{nullptr};
};

struct LabelProps {
  std::string name;
  Bounds bounds;
  std::string caption;
  Font font;
  Colour foreColor{kButtonTextColour};
  Colour backColor{};
  BackStyle backStyle{BackStyle::Opaque};
  Alignment alignment{Alignment::Left};
  BorderStyle borderStyle{BorderStyle::None};
  bool visible{true};
  std::string container;  // a frame's name, or empty for the form itself
};

class Label final : public Control {
 public:
  Label(const LabelProps& props, const Frame* container);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { Assign(caption_, caption, Property::Caption); }
  Colour BackColor() const { return backColor_; }
  Colour ForeColor() const { return foreColor_; }
  // The type needs its namespace here because the method of the same name hides it inside the
  // class; the same goes for Alignment, BorderStyle and Font.
  runtime::BackStyle BackStyle() const { return backStyle_; }
  runtime::Alignment Alignment() const { return alignment_; }
  runtime::BorderStyle BorderStyle() const { return borderStyle_; }
  const runtime::Font& Font() const { return font_; }

 private:
  std::string caption_;
  runtime::Font font_;
  Colour foreColor_;
  Colour backColor_;
  runtime::BackStyle backStyle_;
  runtime::Alignment alignment_;
  runtime::BorderStyle borderStyle_;
};

struct FrameProps {
  std::string name;
  Bounds bounds;
  std::string caption;
  Font font;
  Colour foreColor{kButtonTextColour};
  Colour backColor{};
};

class Frame final : public Control {
 public:
  // Takes no container, so frames do not nest. Visibility, inherited from Control, is the one
  // property that can change later.
  explicit Frame(const FrameProps& props);

  const std::string& Caption() const { return caption_; }
  Colour BackColor() const { return backColor_; }
  Colour ForeColor() const { return foreColor_; }
  const runtime::Font& Font() const { return font_; }

 private:
  std::string caption_;
  runtime::Font font_;
  Colour foreColor_;
  Colour backColor_;
};

struct ImageProps {
  std::string name;
  Bounds bounds;
  std::string picture;  // the name of an embedded picture
  bool visible{true};
};

class Image final : public Control {
 public:
  explicit Image(const ImageProps& props);
  const std::string& Picture() const { return picture_; }

 private:
  std::string picture_;
};

struct CommandButtonProps {
  std::string name;
  Bounds bounds;
  std::string caption;
  Font font;
  Colour backColor{};
  ButtonStyle style{ButtonStyle::Standard};
  std::string picture;  // the name of an embedded picture, or empty
  std::string toolTipText;
  bool isDefault{false};
  int tabIndex{0};
  bool tabStop{true};
  bool enabled{true};
};

class CommandButton final : public Control {
 public:
  CommandButton(const CommandButtonProps& props, Dispatcher& dispatcher);

  const std::string& Caption() const { return caption_; }
  const runtime::Font& Font() const { return font_; }
  ButtonStyle Style() const { return style_; }
  const std::string& Picture() const { return picture_; }
  const std::string& ToolTipText() const { return toolTipText_; }
  bool Default() const { return default_; }
  int TabIndex() const { return tabIndex_; }
  bool TabStop() const { return tabStop_; }

  bool Enabled() const { return enabled_; }
  // Also decides the fate of events already queued, since their closures read enabled_ on
  // delivery.
  void SetEnabled(bool enabled) { Assign(enabled_, enabled, Property::Enabled); }
  Colour BackColor() const { return backColor_; }
  void SetBackColor(Colour colour) { Assign(backColor_, colour, Property::BackColor); }

  // Replaces any earlier handler, and an empty function removes it. A click still queued runs
  // whichever handler is set at delivery.
  void OnClick(std::function<void()> handler) { click_ = std::move(handler); }
  void OnMouseMove(std::function<void()> handler) { mouseMove_ = std::move(handler); }

  // Raised by the view. A disabled button takes no click and no mouse move.
  void Click();
  void MouseMove();

 private:
  std::string caption_;
  runtime::Font font_;
  Colour backColor_;
  ButtonStyle style_;
  std::string picture_;
  std::string toolTipText_;
  bool default_;
  int tabIndex_;
  bool tabStop_;
  bool enabled_;
  // A reference, so the dispatcher must outlive any use of the button's Click and MouseMove.
  Dispatcher& dispatcher_;
  // Empty until OnClick is called; a click before that is dropped on delivery.
  std::function<void()> click_;
  std::function<void()> mouseMove_;
};

}  // namespace runtime
