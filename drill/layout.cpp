/*
 * Builds the stored description of the form: its own properties, then 5 frames, 12 labels, 3
 * buttons, 1 image, 13 timers and 15 players. Tally and Hidden fill in what similar labels share,
 * MakeForm2Layout assembles the lists, and Form2Layout hands out the result by reference. Some
 * captions are also starting state, which the question and scoring code later read and rewrite.
 */
#include "drill/layout.h"

#include <string>

namespace drill {
namespace {

using runtime::Alignment;
using runtime::BackStyle;
using runtime::BorderStyle;
using runtime::ButtonStyle;
using runtime::Font;
using runtime::kButtonTextColour;
using runtime::kHighlightTextColour;

// The low byte is red: 0x000040C0 is red 192, green 64, blue 0. The zero top byte keeps it a
// literal colour, not a system colour number.
constexpr runtime::Colour kTallyBoxBack{0x000040C0};
constexpr runtime::Colour kTallyBoxCaption{0x00FFFF80};
constexpr runtime::Colour kScoreBoxBack{0x00FF80FF};
constexpr runtime::Colour kScoreBoxCaption{0x000000C0};
constexpr runtime::Colour kTallyBack{0x0080C0FF};
constexpr runtime::Colour kHiddenRed{0x000000FF};
constexpr runtime::Colour kHiddenBack{0x00FF80FF};
constexpr runtime::Colour kCertificateBlue{0x00FF0000};

// The name must match the key in InstallFontSubstitutions exactly; ToQFont also compares this
// string to narrow the family to 88 per cent.
Font Arabic(double size) { return Font{.name = "Arabic Transparent", .size = size}; }
Font Andalus(double size) { return Font{.name = "Andalus", .size = size}; }
Font Arial(double size) { return Font{.name = "Arial", .size = size}; }

// The count labels must start at a number because scoring reads the caption back: the first answer
// turns 0 into 1.
runtime::LabelProps Tally(std::string name, std::string frame, runtime::Bounds bounds, double size) {
  return {.name = std::move(name),
          .bounds = bounds,
          .caption = "0",
          .font = Arabic(size),
          .foreColor = kButtonTextColour,
          .backColor = kTallyBack,
          .backStyle = BackStyle::Opaque,
          .alignment = Alignment::Center,
          .borderStyle = BorderStyle::FixedSingle,
          .visible = true,
          .container = std::move(frame)};
}

// fore and back share a type, so a swapped pair still compiles. Though invisible, these labels
// hold text that code uses, as Label1 and Label2 do for the question.
runtime::LabelProps Hidden(std::string name, runtime::Bounds bounds, std::string caption, Font font,
                           runtime::Colour fore, runtime::Colour back, BackStyle backStyle) {
  return {.name = std::move(name),
          .bounds = bounds,
          .caption = std::move(caption),
          .font = std::move(font),
          .foreColor = fore,
          .backColor = back,
          .backStyle = backStyle,
          .alignment = Alignment::Right,
          .borderStyle = BorderStyle::None,
          .visible = false};
}

runtime::FormLayout MakeForm2Layout() {
  runtime::FormLayout layout;
  // Window state 2 makes the window take the whole screen, so the client size does not set its
  // size. The bounds below still fit that width: Command1 and Command2 leave 1613 on the left and
  // 11880 - 6653 - 3615 = 1612 on the right.
  layout.form = {.name = "Form2",
                 .caption = "برنامج Tilmora",
                 .borderStyle = 0,
                 .windowState = 2,
                 .maxButton = false,
                 .minButton = false,
                 .showInTaskbar = false,
                 .startUpPosition = 2,
                 .clientWidth = 11880,
                 .clientHeight = 8520,
                 .backColor = 0x00000000,
                 .icon = "tilmora.ico"};

  const Font frameFont = Arabic(18);
  // Entries are positional, with the caption colour before the back colour. The top row is evenly
  // spaced: Frame4 ends at 113 + 2175 = 2288, and Frame3 starts 225 further on.
  layout.frames = {
      {"Frame1", {8753, 1050, 2895, 1335}, "عدد الاسئلة", frameFont, kTallyBoxCaption, kTallyBoxBack},
      {"Frame2", {5633, 1050, 2895, 1335}, "عدد الاجابات الصحيحة", frameFont, kTallyBoxCaption,
       kTallyBoxBack},
      {"Frame3", {2513, 1050, 2895, 1335}, "عدد الاجابات الخاطئة", frameFont, kTallyBoxCaption,
       kTallyBoxBack},
      {"Frame4", {113, 1050, 2175, 1215}, "نسبة النجاح", frameFont, kScoreBoxCaption, kScoreBoxBack},
      {"Frame5", {113, 2370, 2175, 1935}, "التقدير", frameFont, kScoreBoxCaption, kScoreBoxBack},
  };

  // A label in a frame is placed from the frame's corner, not the form's: 240 + 2415 + 240 spans
  // Frame1's width of 2895.
  layout.labels = {
      Tally("Label6", "Frame1", {240, 480, 2415, 615}, 27.75),
      Tally("Label7", "Frame2", {240, 480, 2415, 615}, 27.75),
      Tally("Label8", "Frame3", {240, 480, 2415, 615}, 27.75),
      Tally("Label9", "Frame4", {240, 480, 1695, 615}, 27.75),
      Tally("Label10", "Frame5", {120, 480, 1935, 1215}, 26.25),
      {.name = "Label5",
       .bounds = {2160, 2520, 8655, 1575},
       .caption = "النتيجة",
       .font = Arabic(72),
       .foreColor = 0x0000FF00,
       .backColor = 0x00000000,
       .backStyle = BackStyle::Transparent,
       .alignment = Alignment::Center},
      {.name = "Label17",
       .bounds = {1433, 4320, 9015, 975},
       .caption = "العدد                 هو ",
       .font = Arabic(48),
       .foreColor = kHighlightTextColour,
       .backColor = 0x00000000,
       .backStyle = BackStyle::Opaque,
       .alignment = Alignment::Center},
      Hidden("Label1", {3360, 5280, 615, 735}, "1", Arial(36), kHiddenRed, kHiddenBack,
             BackStyle::Opaque),
      Hidden("Label2", {480, 5280, 2775, 735}, "2", Arial(36), kHiddenRed, kHiddenBack,
             BackStyle::Opaque),
      Hidden("Label11", {2400, 4200, 4575, 495}, "Tilmora", Andalus(15.75), kHiddenRed, 0x00FFFFFF,
             BackStyle::Opaque),
      Hidden("Label18", {2520, 3480, 3735, 495}, "Label18", Andalus(15.75), kCertificateBlue,
             0x00FFFFFF, BackStyle::Transparent),
      Hidden("Label20", {2520, 4920, 3255, 495}, "Label20", Andalus(20.25), kCertificateBlue,
             0x00FFFFFF, BackStyle::Transparent),
  };

  const Font answerFont = Arabic(36);
  // Command2 is first in tab order although Command1 is the default, so Enter reaches Command1 by
  // default only while no button has the focus. The graphical style is required for backColor and
  // picture to be painted.
  layout.buttons = {
      {.name = "Command1",
       .bounds = {6653, 6000, 3615, 1335},
       .caption = "عدد زوجي",
       .font = answerFont,
       .backColor = 0x008080FF,
       .style = ButtonStyle::Graphical,
       .isDefault = true,
       .tabIndex = 1},
      {.name = "Command2",
       .bounds = {1613, 6000, 3615, 1335},
       .caption = "عدد فردي",
       .font = answerFont,
       .backColor = 0x008080FF,
       .style = ButtonStyle::Graphical,
       .tabIndex = 0},
      {.name = "Command5",
       .bounds = {5153, 90, 1575, 735},
       .font = Font{.name = "MS Sans Serif", .size = 8.25},
       .backColor = 0x00FF00FF,
       .style = ButtonStyle::Graphical,
       .picture = "exit.bmp",
       .toolTipText = "اضغط هنا للخروج من البرنامج",
       .tabIndex = 2},
  };

  layout.images = {
      {.name = "Image1", .bounds = {1328, 878, 9225, 6765}, .picture = "certificate.bmp", .visible = true},
  };

  layout.timers = {
      {"Timer10", 2500, false}, {"Timer11", 1000, true},  {"Timer12", 4000, false},
      {"Timer13", 2000, false}, {"Timer14", 1000, false}, {"Timer15", 1000, false},
      {"Timer16", 1000, false}, {"Timer17", 1000, false}, {"Timer18", 1000, false},
      {"Timer19", 1000, false}, {"Timer20", 1000, false}, {"Timer21", 1000, false},
      {"Timer22", 4000, false},
  };

  for (int i = 1; i <= 15; ++i) layout.players.push_back({"MMControl" + std::to_string(i)});
  return layout;
}

}  // namespace

const runtime::FormLayout& Form2Layout() {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference.
  static const runtime::FormLayout layout = MakeForm2Layout();
  return layout;
}

}  // namespace drill
