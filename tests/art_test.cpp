// Reads the committed pictures as bytes: the program embeds them as they are, so a redraw must
// keep their exact old Windows formats, the exit sign's magenta ground and the certificate's blanks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, which the size assertions in the tests then
// catch. Stream buffer iterators skip no whitespace, so the bytes arrive unchanged.
Bytes ReadArt(const std::string& name) {
  std::ifstream file{std::string{TILMORA_SOURCE_DIR} + "/drill/art/" + name, std::ios::binary};
  return Bytes{std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

// Low byte first. `at` throws past the end, which fails the test instead of reading stray memory.
std::uint32_t U16(const Bytes& bytes, std::size_t at) {
  return bytes.at(at) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8;
}

// The low half comes first too: bytes 67 02 00 00 (hex) give 0x0267, or 615.
std::uint32_t U32(const Bytes& bytes, std::size_t at) {
  return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

// Rows are padded to a multiple of four bytes: 77 pixels of 24 bits need 231 bytes and take 232.
std::size_t RowBytes(std::size_t width, std::size_t bits) { return (width * bits + 31) / 32 * 4; }

struct Rgb {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& p) {
  // The unary plus turns each byte into an int, so a failed comparison prints numbers and not
  // characters.
  return out << '(' << +p.r << ", " << +p.g << ", " << +p.b << ')';
}

// (x, y) from the top left, as the picture is seen; the rows are stored bottom-up.
Rgb Pixel(const Bytes& bmp, std::size_t x, std::size_t y) {
  const std::size_t width{U32(bmp, 18)};
  const std::size_t height{U32(bmp, 22)};
  // In the 40-row exit sign, (0, 39) is the first stored pixel at offset 54, while (0, 0) lies 39
  // rows of 232 bytes later, at 9102.
  const std::size_t at{U32(bmp, 10) + (height - 1 - y) * RowBytes(width, 24) + x * 3};
  // The bytes are stored as blue, green, red.
  return Rgb{bmp.at(at + 2), bmp.at(at + 1), bmp.at(at)};
}

TEST(ArtTest, BitmapsArePlainUncompressed24Bit) {
  struct Case {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
  };
  for (const Case& c : {Case{"exit.bmp", 77, 40}, Case{"certificate.bmp", 615, 451}}) {
    SCOPED_TRACE(c.name);
    const Bytes bmp{ReadArt(c.name)};
    // Must stop the test when it fails, as the plain indexing below is unchecked.
    ASSERT_GE(bmp.size(), 54U);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    // A 14-byte file header and a 40-byte info header, with no colour table before the pixels.
    EXPECT_EQ(U32(bmp, 10), 54U);
    EXPECT_EQ(U32(bmp, 14), 40U);  // BITMAPINFOHEADER
    EXPECT_EQ(U32(bmp, 18), c.width);
    EXPECT_EQ(U32(bmp, 22), c.height);  // positive: bottom-up
    EXPECT_EQ(U16(bmp, 26), 1U);
    EXPECT_EQ(U16(bmp, 28), 24U);
    EXPECT_EQ(U32(bmp, 30), 0U);  // BI_RGB
    // Nothing may follow the last row: the exit sign comes to 54 + 232 * 40 = 9334 bytes.
    EXPECT_EQ(bmp.size(), 54 + RowBytes(c.width, 24) * c.height);
  }
}

TEST(ArtTest, ExitSignStandsOnExactMagentaWithRedLetters) {
  const Bytes bmp{ReadArt("exit.bmp")};
  ASSERT_EQ(bmp.size(), 54 + RowBytes(77, 24) * 40);
  const Rgb magenta{255, 0, 255};
  EXPECT_EQ(Pixel(bmp, 0, 0), magenta);
  EXPECT_EQ(Pixel(bmp, 76, 0), magenta);
  EXPECT_EQ(Pixel(bmp, 0, 39), magenta);
  EXPECT_EQ(Pixel(bmp, 76, 39), magenta);
  int red{0};
  for (std::size_t y{0}; y < 40; ++y) {
    for (std::size_t x{0}; x < 77; ++x) {
      const Rgb p{Pixel(bmp, x, y)};
      // Adds 1 for each match. The magenta ground is not counted, since its blue of 255 fails the
      // last test.
      red += p.r > 150 && p.g < 60 && p.b < 60;
    }
  }
  EXPECT_GT(red, 150);
}

TEST(ArtTest, CertificateIsBlankAndLightWhereTheLabelsLie) {
  const Bytes bmp{ReadArt("certificate.bmp")};
  ASSERT_EQ(bmp.size(), 54 + RowBytes(615, 24) * 451);
  struct Rect {
    std::size_t x, y, w, h;
  };
  for (const Rect& r : {Rect{79, 173, 249, 33}, Rect{71, 221, 305, 33}, Rect{79, 269, 217, 33}}) {
    SCOPED_TRACE(testing::Message() << "blank at " << r.x << ", " << r.y);
    // The rectangle's own top-left pixel sets the colour that all its other pixels must equal
    // exactly.
    const Rgb ground{Pixel(bmp, r.x, r.y)};
    // Even the darkest channel must be near white.
    EXPECT_GE(std::min({ground.r, ground.g, ground.b}), 235);
    int marked{0};
    for (std::size_t y{r.y}; y < r.y + r.h; ++y) {
      for (std::size_t x{r.x}; x < r.x + r.w; ++x) {
        // Counting gives one failure per rectangle, with the number of stray pixels, instead of
        // one per pixel.
        marked += !(Pixel(bmp, x, y) == ground);
      }
    }
    EXPECT_EQ(marked, 0);
  }
}

TEST(ArtTest, IconHoldsThreeMaskedImages) {
  const Bytes ico{ReadArt("tilmora.ico")};
  // A 6-byte header and three 16-byte directory entries, 54 bytes in all, are indexed unchecked
  // below.
  ASSERT_GE(ico.size(), 6U + 3 * 16);
  EXPECT_EQ(U16(ico, 0), 0U);
  EXPECT_EQ(U16(ico, 2), 1U);  // icon, not cursor
  ASSERT_EQ(U16(ico, 4), 3U);

  struct Case {
    std::size_t size;
    std::size_t colours;
    std::size_t bits;
  };
  const Case cases[]{{32, 2, 1}, {32, 16, 4}, {16, 16, 4}};
  std::size_t next{6 + 3 * 16};  // the images follow the directory, one after another
  for (std::size_t i{0}; i < 3; ++i) {
    const Case& c{cases[i]};
    SCOPED_TRACE(testing::Message() << "image " << i);
    const std::size_t entry{6 + 16 * i};
    EXPECT_EQ(ico[entry], c.size);
    EXPECT_EQ(ico[entry + 1], c.size);
    EXPECT_EQ(ico[entry + 2], c.colours);
    EXPECT_EQ(ico[entry + 3], 0);
    EXPECT_EQ(U16(ico, entry + 4), 1U);
    EXPECT_EQ(U16(ico, entry + 6), c.bits);
    const std::size_t xor_row{RowBytes(c.size, c.bits)};
    // The mask has one bit per pixel but the same padding: 16 pixels fill 2 bytes of a 4-byte row.
    const std::size_t and_row{RowBytes(c.size, 1)};
    const std::size_t palette{4 * c.colours};
    // Info header, palette of 4-byte colours, then both bitmaps: the first image takes 40 + 8 + (4
    // + 4) * 32 = 304 bytes.
    EXPECT_EQ(U32(ico, entry + 8), 40 + palette + (xor_row + and_row) * c.size);
    // Each image must start where the one before it ended, so gaps and overlaps both fail.
    ASSERT_EQ(U32(ico, entry + 12), next);
    next += U32(ico, entry + 8);
    ASSERT_LE(next, ico.size());

    const std::size_t at{U32(ico, entry + 12)};
    EXPECT_EQ(U32(ico, at), 40U);
    EXPECT_EQ(U32(ico, at + 4), c.size);
    EXPECT_EQ(U32(ico, at + 8), 2 * c.size);  // XOR bitmap and AND mask together
    EXPECT_EQ(U16(ico, at + 12), 1U);
    EXPECT_EQ(U16(ico, at + 14), c.bits);
    EXPECT_EQ(U32(ico, at + 16), 0U);

    // The mask's rows are stored bottom-up too; a set bit lets the desktop through.
    const std::size_t mask{at + 40 + palette + xor_row * c.size};
    const auto transparent{[&](std::size_t x, std::size_t y) {
      // The leftmost pixel is the top bit of its byte: x = 9 looks at byte 1 with mask 0x40.
      return (ico.at(mask + (c.size - 1 - y) * and_row + x / 8) & (0x80U >> (x % 8))) != 0;
    }};
    // Two opposite corners must be see-through and the centre solid, which an inverted mask would
    // fail.
    EXPECT_TRUE(transparent(0, 0));
    EXPECT_TRUE(transparent(c.size - 1, c.size - 1));
    EXPECT_FALSE(transparent(c.size / 2, c.size / 2));
  }
  // The last image must end exactly at the end of the file.
  EXPECT_EQ(next, ico.size());
}

}  // namespace
