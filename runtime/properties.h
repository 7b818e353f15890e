#pragma once

#include <cstdint>
#include <string>

namespace runtime {

// A colour as the stored layout writes it: &H00BBGGRR&, red in the low byte.
// With the top bit set (&H800000nn&) it names the platform's system colour nn.
using Colour = std::uint32_t;

inline constexpr Colour kSystemColourFlag{0x80000000u};
inline constexpr Colour kButtonTextColour{0x80000012u};
inline constexpr Colour kHighlightTextColour{0x8000000Eu};

constexpr bool IsSystemColour(Colour c) { return (c & kSystemColourFlag) != 0; }
constexpr std::uint8_t RedOf(Colour c) { return static_cast<std::uint8_t>(c & 0xFFu); }
constexpr std::uint8_t GreenOf(Colour c) { return static_cast<std::uint8_t>((c >> 8) & 0xFFu); }
constexpr std::uint8_t BlueOf(Colour c) { return static_cast<std::uint8_t>((c >> 16) & 0xFFu); }

struct Font {
  std::string name;
  double size{8.25};  // points, to the hundredth as stored
  bool bold{true};
  int charset{178};  // Arabic
};

// Positions and sizes in twips; left and top from the container's top-left corner.
struct Bounds {
  int left{};
  int top{};
  int width{};
  int height{};
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class BackStyle { Transparent = 0, Opaque = 1 };
enum class BorderStyle { None = 0, FixedSingle = 1 };
enum class ButtonStyle { Standard = 0, Graphical = 1 };

// Which shown property changed, so that a view repaints only what it must.
enum class Property {
  Caption,
  Visible,
  Enabled,
  BackColor,
  ForeColor,
  Picture,
  ToolTipText,
};

}  // namespace runtime
