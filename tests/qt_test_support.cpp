/*
 * Supplies the parts the Qt binding's tests share: a wave device that never sounds, a log of what
 * a form's handlers heard, a small layout and a form built from it. MakeTestForm ties them
 * together: it builds the form on the caller's platform and sets handlers that append to the
 * caller's EventLog, which a test empties with Take. The handlers keep a reference to that log, so
 * it must outlive the form.
 */
#include "tests/qt_test_support.h"

#include <utility>

namespace qtrt::testing {
namespace {

// Refuses every file, so its user sees a channel that never opens; the other calls are accepted
// and do nothing.
class SilentChannel final : public runtime::WaveChannel {
 public:
  bool Open(const std::filesystem::path&) override { return false; }
  void Play() override {}
  void Stop() override {}
  void Rewind() override {}
  void Close() override {}
};

runtime::Font NamedFont(const char* name, double size) {
  runtime::Font font;
  font.name = name;
  font.size = size;
  return font;
}
runtime::Font ArabicTransparent(double size) { return NamedFont("Arabic Transparent", size); }

}  // namespace

std::unique_ptr<runtime::WaveChannel> NoSound::NewChannel() {
  return std::make_unique<SilentChannel>();
}

// Hands over the events so far and leaves the log empty, so that the next call returns only newer
// ones.
std::vector<std::string> EventLog::Take() { return std::exchange(events, {}); }

runtime::FormLayout TestLayout() {
  using runtime::Alignment;
  using runtime::BackStyle;
  using runtime::BorderStyle;
  using runtime::ButtonStyle;
  // Every position and size below is a multiple of 15, so at 15 units to a pixel all edges fall on
  // whole pixels: the client area of 6000 by 4500 is 400 by 300.
  runtime::FormLayout layout;
  layout.form = {.name = "FormT",
                 .caption = "نافذة الاختبار",
                 .borderStyle = 0,
                 .windowState = 2,
                 .maxButton = false,
                 .minButton = false,
                 .showInTaskbar = false,
                 .startUpPosition = 2,
                 .clientWidth = 6000,
                 .clientHeight = 4500,
                 .backColor = 0x000000,
                 .icon = {}};
  // Colours keep red in the lowest byte: 0x0040C0 is red 192 (C0), green 64 (40), blue 0.
  layout.frames = {{.name = "FrameA",
                    .bounds = {3015, 150, 2700, 1500},
                    .caption = "عنوان",
                    .font = ArabicTransparent(18),
                    .foreColor = 0xFFFF80,
                    .backColor = 0x0040C0}};
  // LabelBack covers 150 to 4650 across and 1200 to 2100 down, so it meets FrameA between 3015 and
  // 4650 across, 1200 and 1650 down. LabelIn is placed from the frame's corner, which puts it at
  // 3255, 630 on the form.
  layout.labels = {
      {.name = "LabelBack",
       .bounds = {150, 1200, 4500, 900},
       .caption = "ن",
       .font = ArabicTransparent(15.75),
       .foreColor = 0x00FF00,
       .backColor = 0xFFFFFF,
       .backStyle = BackStyle::Transparent,
       .alignment = Alignment::Center,
       .borderStyle = BorderStyle::None,
       .visible = true,
       .container = {}},
      {.name = "LabelIn",
       .bounds = {240, 480, 2175, 615},
       .caption = "0",
       .font = ArabicTransparent(27.75),
       .foreColor = runtime::kButtonTextColour,
       .backColor = 0x80C0FF,
       .backStyle = BackStyle::Opaque,
       .alignment = Alignment::Center,
       .borderStyle = BorderStyle::FixedSingle,
       .visible = true,
       .container = "FrameA"},
      {.name = "LabelOnImage",
       .bounds = {240, 3030, 600, 300},
       .caption = {},
       .font = ArabicTransparent(15.75),
       .foreColor = 0x000000,
       .backColor = 0xFF80FF,
       .backStyle = BackStyle::Opaque,
       .alignment = Alignment::Center,
       .borderStyle = BorderStyle::None,
       .visible = true,
       .container = {}},
      {.name = "LabelRight",
       .bounds = {1500, 3600, 3000, 600},
       .caption = "بب",
       .font = ArabicTransparent(27.75),
       .foreColor = 0x000000,
       .backColor = 0xFFFFFF,
       .backStyle = BackStyle::Opaque,
       .alignment = Alignment::Right,
       .borderStyle = BorderStyle::None,
       .visible = true,
       .container = {}},
      {.name = "LabelHidden",
       .bounds = {4500, 3600, 1200, 600},
       .caption = "x",
       .font = ArabicTransparent(15.75),
       .foreColor = 0x000000,
       .backColor = 0x0000FF,
       .backStyle = BackStyle::Opaque,
       .alignment = Alignment::Right,
       .borderStyle = BorderStyle::None,
       .visible = false,
       .container = {}},
  };
  // The list order and the tab order differ: ButtonB comes first by tabIndex, although ButtonA is
  // listed first and is the default.
  layout.buttons = {
      {.name = "ButtonA",
       .bounds = {3015, 1800, 1500, 900},
       .caption = "أ",
       .font = ArabicTransparent(18),
       .backColor = 0x8080FF,
       .style = ButtonStyle::Graphical,
       .picture = {},
       .toolTipText = {},
       .isDefault = true,
       .tabIndex = 1,
       .tabStop = true,
       .enabled = true},
      {.name = "ButtonB",
       .bounds = {150, 150, 1500, 600},
       .caption = "ب",
       .font = ArabicTransparent(18),
       .backColor = 0x8080FF,
       .style = ButtonStyle::Graphical,
       .picture = {},
       .toolTipText = {},
       .isDefault = false,
       .tabIndex = 0,
       .tabStop = true,
       .enabled = true},
      {.name = "ButtonC",
       .bounds = {1800, 150, 1005, 600},
       .caption = {},
       .font = NamedFont("MS Sans Serif", 8.25),
       .backColor = 0xFF00FF,
       .style = ButtonStyle::Graphical,
       .picture = "test_picture.xpm",
       .toolTipText = "اضغط هنا",
       .isDefault = false,
       .tabIndex = 2,
       .tabStop = true,
       .enabled = true},
  };
  // LabelOnImage begins at 240, 3030, so a strip 90 wide at the left of the image and one 30 high
  // at its top stay uncovered.
  layout.images = {{.name = "ImageA",
                    .bounds = {150, 3000, 180, 120},
                    .picture = "test_picture.xpm",
                    .visible = true}};
  return layout;
}

std::unique_ptr<runtime::Form> MakeTestForm(TestPlatform& platform, EventLog& log) {
  auto form = std::make_unique<runtime::Form>(TestLayout(), platform.platform);
  form->OnMouseMove([&log] { log.events.push_back("Form MouseMove"); });
  // Reads cancelUnload at each unload, so a test can refuse one and let the next through by
  // changing it in between.
  form->OnUnload([&log](int& cancel) {
    log.events.push_back("Form Unload");
    cancel = log.cancelUnload;
  });
  for (const auto& button : form->Buttons()) {
    // Copied into each handler, because this local is gone by the time a click arrives.
    const std::string name{button->Name()};
    button->OnClick([&log, name] { log.events.push_back(name + " Click"); });
    button->OnMouseMove([&log, name] { log.events.push_back(name + " MouseMove"); });
  }
  return form;
}

}  // namespace qtrt::testing
