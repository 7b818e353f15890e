#include "qt/colours.h"

#include <array>

namespace qtrt {
namespace {

// The standard scheme, by system colour number, as &H00BBGGRR&.
constexpr std::array<runtime::Colour, 25> kSystemColours{
    0xC0C0C0,  // scroll bar
    0x808000,  // desktop
    0x800000,  // active caption
    0x808080,  // inactive caption
    0xC0C0C0,  // menu
    0xFFFFFF,  // window background
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0x808080,  // application workspace
    0x800000,  // highlight
    0xFFFFFF,  // highlighted text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC0C0C0,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3D dark shadow
    0xC0C0C0,  // 3D light
    0x000000,  // tool tip text
    0xE1FFFF,  // tool tip background
};

}  // namespace

QColor ToQColor(runtime::Colour colour) {
  if (runtime::IsSystemColour(colour)) {
    const std::size_t index{colour & 0xFFu};
    // An unknown number paints black, as the original platform does.
    colour = index < kSystemColours.size() ? kSystemColours[index] : 0;
  }
  return QColor{runtime::RedOf(colour), runtime::GreenOf(colour), runtime::BlueOf(colour)};
}

}  // namespace qtrt
