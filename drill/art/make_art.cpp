// Redraws the program's pictures: the exit sign, the certificate and the program icon.
// Qt paints them, so that the Arabic is shaped and joined; the files themselves are written here
// byte by byte, because the program needs exactly these old, plain Windows formats.
//
//   QT_QPA_PLATFORM=offscreen tilmora_make_art <output folder>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The exit button's face; the sign's ground must match it to the bit.
constexpr QRgb kMagenta{qRgb(255, 0, 255)};

// ---------------------------------------------------------------------------------------------
// Bytes

void Put16(std::string& out, std::uint32_t value) {
  // Low byte first, the order in which these formats store numbers. Bits above the lowest sixteen
  // are dropped, so a caller must pass a value that fits. A width of 615 is 0x0267 and goes out as
  // 67 02.
  out.push_back(static_cast<char>(value & 0xffU));
  out.push_back(static_cast<char>((value >> 8) & 0xffU));
}

// The low half goes first, so with Put16 the four bytes run from least to most significant: 54
// becomes 36 00 00 00 in hex.
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xffffU);
  Put16(out, value >> 16);
}

// Bitmap rows are padded to a multiple of four bytes, so the bit count is rounded up to whole
// 32-bit words. A row of 77 pixels at 24 bits needs 231 bytes and takes 232. A mask row of 16
// pixels at one bit needs 2 and takes 4.
std::uint32_t RowBytes(int width, int bits_per_pixel) {
  return ((static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bits_per_pixel) + 31U) /
          32U) * 4U;
}

// The positive height tells a reader that the rows run from the bottom up, so both callers must
// write their last row first. The width is in pixels, without the row padding, which a reader
// works out for itself.
void PutInfoHeader(std::string& out, int width, int height, int bits_per_pixel,
                   std::uint32_t image_bytes) {
  // The header's own length: nine 32-bit fields and two 16-bit ones.
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  // The number of colour planes, which has to be 1.
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits_per_pixel));
  Put32(out, 0);  // BI_RGB
  Put32(out, image_bytes);
  Put32(out, 0);
  Put32(out, 0);
  // The last two fields count the used and the important colours. Zero means the full palette for
  // the depth, so a 4-bit picture must be followed by 16 entries and a 1-bit picture by 2.
  Put32(out, 0);
  Put32(out, 0);
}

// 24-bit, bottom-up, uncompressed.
std::string BmpBytes(const QImage& image) {
  const std::uint32_t row_bytes{RowBytes(image.width(), 24)};
  const std::uint32_t image_bytes{row_bytes * static_cast<std::uint32_t>(image.height())};
  std::string out{"BM"};
  // The size of the whole file: file header, info header and padded rows. For the 615 by 451
  // certificate a row takes 1848 bytes, so this is 54 + 833448 = 833502.
  Put32(out, 14 + 40 + image_bytes);
  Put32(out, 0);
  // Where the pixels start. At 24 bits there is no palette, so they follow the two headers
  // directly.
  Put32(out, 14 + 40);
  PutInfoHeader(out, image.width(), image.height(), 24, image_bytes);
  for (int y{image.height() - 1}; y >= 0; --y) {
    const std::size_t row_start{out.size()};
    for (int x{0}; x < image.width(); ++x) {
      const QRgb pixel{image.pixel(x, y)};
      // The format stores blue first; writing red first would swap the two colours in the picture.
      out.push_back(static_cast<char>(qBlue(pixel)));
      out.push_back(static_cast<char>(qGreen(pixel)));
      out.push_back(static_cast<char>(qRed(pixel)));
    }
    // The padding is counted from the start of the row and not from the start of the file, because
    // the 54 bytes of headers are not themselves a multiple of four.
    out.resize(row_start + row_bytes, '\0');
  }
  return out;
}

struct IconImage {
  QImage picture;              // fully transparent where the desktop shows through
  std::vector<QRgb> palette;   // every opaque pixel must be one of these
  // Must divide 8, because IconResource packs whole pixels into each byte. The palette needs two
  // to this power entries, since the header announces a full one.
  int bits_per_pixel;
};

// One BITMAPINFOHEADER (height doubled for XOR + AND), palette, XOR bitmap, AND mask.
std::string IconResource(const IconImage& icon) {
  const int width{icon.picture.width()};
  const int height{icon.picture.height()};
  const std::uint32_t xor_row{RowBytes(width, icon.bits_per_pixel)};
  // The mask has one bit per pixel whatever the colour depth, so its rows have their own length
  // and padding.
  const std::uint32_t and_row{RowBytes(width, 1)};
  const auto rows{static_cast<std::uint32_t>(height)};
  std::string out;
  // The byte count covers both bitmaps. A 32 by 32 icon at 4 bits has colour rows of 16 bytes and
  // mask rows of 4, which gives 20 * 32 = 640.
  PutInfoHeader(out, width, height * 2, icon.bits_per_pixel, (xor_row + and_row) * rows);
  for (const QRgb colour : icon.palette) {
    out.push_back(static_cast<char>(qBlue(colour)));
    out.push_back(static_cast<char>(qGreen(colour)));
    out.push_back(static_cast<char>(qRed(colour)));
    // Palette entries are four bytes long, and the fourth is reserved and zero.
    out.push_back('\0');
  }

  // The two bitmaps are gathered separately in one pass over the picture, because the whole colour
  // bitmap must come before the whole mask.
  std::string xor_bits;
  std::string and_bits;
  const int per_byte{8 / icon.bits_per_pixel};
  for (int y{height - 1}; y >= 0; --y) {
    // Both lines start out as zeros, so the loop need only OR bits in, and the padding at the end
    // is already right.
    std::string xor_line(xor_row, '\0');
    std::string and_line(and_row, '\0');
    for (int x{0}; x < width; ++x) {
      const QRgb pixel{icon.picture.pixel(x, y)};
      std::uint32_t index{0};  // transparent pixels stay 0 in the XOR bitmap: screen XOR 0
      if (qAlpha(pixel) == 0) {
        // The leftmost pixel is the top bit of its byte, and a set bit keeps the screen. Pixel 10
        // sets 0x20 in byte 1.
        and_line[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80U >> (x % 8));
      } else {
        // The alpha is forced to full because the palette entries are opaque and the comparison
        // covers all 32 bits. If a colour is listed twice, the first entry wins.
        const auto found{std::find(icon.palette.begin(), icon.palette.end(), pixel | 0xff000000U)};
        // No nearest colour is sought: a blended or mistyped colour stops the run instead of
        // slipping into the icon.
        if (found == icon.palette.end()) {
          throw std::runtime_error{"icon pixel outside its palette"};
        }
        index = static_cast<std::uint32_t>(found - icon.palette.begin());
      }
      // The leftmost pixel takes the highest bits of its byte. At 4 bits pixel 4 is shifted by 4
      // and pixel 5 by 0, and both land in byte 2. At 1 bit pixel 0 is shifted by 7.
      const int shift{8 - icon.bits_per_pixel * (x % per_byte + 1)};
      xor_line[static_cast<std::size_t>(x / per_byte)] |= static_cast<char>(index << shift);
    }
    xor_bits += xor_line;
    and_bits += and_line;
  }
  return out + xor_bits + and_bits;
}

// The directory comes first in the file but needs the size of each resource, so all the resources
// are built before anything is written to the result.
std::string IcoBytes(const std::vector<IconImage>& icons) {
  std::vector<std::string> resources;
  for (const IconImage& icon : icons) {
    resources.push_back(IconResource(icon));
  }
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // icon, not cursor
  Put16(out, static_cast<std::uint32_t>(icons.size()));
  // The first resource follows the 6-byte header and one 16-byte entry per icon. Three icons put
  // it at 54; resources of 304, 744 and 296 bytes then start at 54, 358 and 1102.
  auto offset{static_cast<std::uint32_t>(6 + 16 * icons.size())};
  for (std::size_t i{0}; i < icons.size(); ++i) {
    const IconImage& icon{icons[i]};
    // Width and height get one byte each, and in this format 0 stands for 256. Larger pictures
    // cannot be described here.
    out.push_back(static_cast<char>(icon.picture.width()));
    out.push_back(static_cast<char>(icon.picture.height()));
    out.push_back(static_cast<char>(icon.palette.size()));
    out.push_back('\0');
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(icon.bits_per_pixel));
    Put32(out, static_cast<std::uint32_t>(resources[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(resources[i].size());
  }
  // The resources must follow in the order of the directory, since the offsets were added up in
  // that order.
  for (const std::string& resource : resources) {
    out += resource;
  }
  return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode matters on Windows, where text mode would put a carriage return before every byte
  // of value 10 and so shift the pixels.
  std::ofstream file{path, std::ios::binary | std::ios::trunc};
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in its failed state and the write does not clear it, so this
  // one test also catches a folder that does not exist.
  if (!file) {
    throw std::runtime_error{"cannot write " + path};
  }
}

// ---------------------------------------------------------------------------------------------
// Fonts

// The first installed family of those asked for; a missing font must stop the run, or the
// pictures would silently show boxes instead of letters.
QString ArabicFamily(const QStringList& wanted) {
  // Only families that support the Arabic script are listed. The font database needs the
  // QGuiApplication, which main therefore creates before any drawing.
  const QStringList installed{QFontDatabase::families(QFontDatabase::Arabic)};
  for (const QString& family : wanted) {
    if (installed.contains(family)) {
      return family;
    }
  }
  throw std::runtime_error{"none of these fonts is installed: " +
                           wanted.join(", ").toStdString()};
}

QFont ArabicFont(const QStringList& wanted, double pixel_size, int weight) {
  QFont font{ArabicFamily(wanted)};
  // The size is in pixels and not in points, so the lettering keeps its place in the picture
  // whatever resolution the platform reports.
  font.setPixelSize(static_cast<int>(std::lround(pixel_size)));
  font.setWeight(static_cast<QFont::Weight>(weight));
  // Hinting would bend the letters towards the pixel grid; the text is painted as outlines, which
  // should keep their true shape.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// A right-to-left line as an outline, its right edge at `right` and its baseline at `baseline`.
QPainterPath TextPath(const QString& text, const QFont& font, double right, double baseline) {
  QPainterPath path;
  // The width is known only after shaping, so the text is laid out at the origin, measured and
  // then moved. Its baseline is at 0 there, so the vertical shift is simply the wanted baseline.
  path.addText(0, 0, font, text);
  const QRectF bounds{path.boundingRect()};
  return path.translated(right - bounds.right(), baseline);
}

// Centres the drawn outline itself and not the advance width, so blank space beside the first or
// last letter does not push the line off centre.
QPainterPath CentredTextPath(const QString& text, const QFont& font, double centre_x,
                             double baseline) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  return path.translated(centre_x - path.boundingRect().center().x(), baseline);
}

// ---------------------------------------------------------------------------------------------
// Exit sign: the word, an arrow under it, pointing at an open door.

QImage ExitSign() {
  QImage image{77, 40, QImage::Format_RGB32};
  // The fill comes before any painting. Antialiasing mixes colours only along the edges of shapes,
  // so untouched ground keeps the exact magenta.
  image.fill(kMagenta);
  QPainter painter{&image};
  painter.setRenderHint(QPainter::Antialiasing);

  const QColor red{200, 0, 0};
  const QColor yellow{255, 230, 0};
  const QColor wood{120, 60, 20};
  const QColor dark{40, 20, 10};

  // Door frame with the dark opening, and the leaf swung outwards towards us.
  const QRectF frame{3.5, 4.5, 15, 31};
  painter.setPen(QPen{dark, 1.5});
  painter.setBrush(QColor{30, 30, 40});
  painter.drawRect(frame);
  painter.setBrush(QColor{255, 250, 210});  // light from outside through the doorway
  // Leaves two pixels of dark frame at the left, the right and the top but none at the bottom, so
  // that the doorway reaches the floor.
  painter.drawRect(frame.adjusted(2, 2, -2, 0));
  // The free edge is 8 pixels to the right of the hinges and 3 lower, which makes the leaf seem to
  // come forward. It ends at x = 26.5, clear of the arrow's tip at 31.
  const QPolygonF leaf{{
      {frame.right(), frame.top()},
      {frame.right() + 8, frame.top() + 3},
      {frame.right() + 8, frame.bottom() + 3},
      {frame.right(), frame.bottom()},
  }};
  painter.setBrush(wood);
  painter.drawPolygon(leaf);
  painter.setPen(Qt::NoPen);
  painter.setBrush(yellow);
  painter.drawEllipse(QPointF{frame.right() + 6, frame.center().y() + 2}, 1.2, 1.2);

  // The word, red with a yellow rim so it reads on the magenta face.
  const QFont font{ArabicFont({"Noto Kufi Arabic", "Noto Sans Arabic"}, 19, QFont::Bold)};
  // The right edge at 74 leaves 3 pixels of the 77 for the rim, which reaches 1.3 beyond the
  // outline.
  const QPainterPath word{TextPath(QString::fromUtf8("خروج"), font, 74, 19)};
  painter.setPen(QPen{yellow, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
  painter.setBrush(Qt::NoBrush);
  // The rim goes first: the pen straddles the outline, and the red fill painted afterwards covers
  // the inner half of it. In the other order the yellow would eat into thin strokes.
  painter.drawPath(word);
  painter.setPen(Qt::NoPen);
  painter.setBrush(red);
  painter.drawPath(word);

  // Arrow towards the door.
  QPainterPath arrow;
  // The arrow's axis. The head reaches 6 pixels above and below it and the shaft 2.5, and the tip
  // is at the left, where the door is.
  const double y{32};
  arrow.moveTo(31, y);
  arrow.lineTo(39, y - 6);
  arrow.lineTo(39, y - 2.5);
  arrow.lineTo(72, y - 2.5);
  arrow.lineTo(72, y + 2.5);
  arrow.lineTo(39, y + 2.5);
  arrow.lineTo(39, y + 6);
  arrow.closeSubpath();
  painter.setPen(QPen{yellow, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin});
  painter.setBrush(red);
  painter.drawPath(arrow);
  return image;
}

// ---------------------------------------------------------------------------------------------
// Certificate

// Where the program lays its labels over the picture.
constexpr std::array<QRectF, 3> kBlanks{{
    {79, 173, 249, 33},
    {71, 221, 305, 33},
    {79, 269, 217, 33},
}};

const QColor kInk{30, 60, 50};
const QColor kGreen{24, 92, 72};
const QColor kGold{196, 154, 64};
const QColor kParchment{252, 247, 232};

// An eight-pointed star: two squares, one turned by 45 degrees.
QPainterPath Star(QPointF centre, double radius) {
  QPainterPath star;
  // With the default odd-even rule the area shared by the two squares would be left as a hole.
  star.setFillRule(Qt::WindingFill);
  for (const double turn : {0.0, std::numbers::pi / 4}) {
    QPolygonF square;
    for (int corner{0}; corner < 4; ++corner) {
      const double angle{turn + corner * std::numbers::pi / 2};
      // The radius runs from the centre to the points, not to the sides of the squares.
      square << QPointF{centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
    }
    square << square.first();
    star.addPolygon(square);
  }
  // Merges the squares into one outline, so that a pen does not also draw the edges that cross
  // inside the star.
  return star.simplified();
}

void DrawBorder(QPainter& painter, QRectF page) {
  const QRectF outer{page.adjusted(8, 8, -8, -8)};
  const QRectF inner{page.adjusted(26, 26, -26, -26)};

  // The path keeps the odd-even rule, so the second rectangle cuts a hole in the first and leaves
  // a band 18 pixels wide.
  QPainterPath band;
  band.addRect(outer);
  band.addRect(inner);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGreen);
  painter.drawPath(band);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen{kGold, 2});
  painter.drawRect(outer.adjusted(3, 3, -3, -3));
  // Growing the inner rectangle puts this line on the green band, 3 pixels from its edge, to match
  // the outer line.
  painter.drawRect(inner.adjusted(-3, -3, 3, 3));
  painter.setPen(QPen{kGold, 1});
  painter.drawRect(inner.adjusted(4, 4, -4, -4));

  // A row of small gold diamonds along the middle of the band, evenly spaced on each side.
  const double middle{(26.0 + 8.0) / 2.0};
  // A rectangle along the centre of the band, 17 pixels in from the page edge; the diamonds and
  // the corner stars both sit on it.
  const QRectF track{page.adjusted(middle, middle, -middle, -middle)};
  auto diamond{[&painter](QPointF at) {
    const double r{3.2};
    painter.drawPolygon(QPolygonF{{{at.x(), at.y() - r}, {at.x() + r, at.y()},
                                   {at.x(), at.y() + r}, {at.x() - r, at.y()}}});
  }};
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGold);
  const double step{14};
  const auto along{[&](QPointF from, QPointF to) {
    const double length{std::hypot(to.x() - from.x(), to.y() - from.y())};
    // Rounding down makes the gaps at least as wide as the step. The top side is 581 long, which
    // gives 41 gaps of about 14.2 pixels and 40 diamonds.
    const int count{static_cast<int>(std::floor(length / step))};
    // Both ends are left out because the corner stars go there. A side shorter than one step gets
    // no diamonds, and the division below is never reached.
    for (int i{1}; i < count; ++i) {
      const double t{static_cast<double>(i) / count};
      diamond(from + (to - from) * t);
    }
  }};
  along(track.topLeft(), track.topRight());
  along(track.bottomLeft(), track.bottomRight());
  along(track.topLeft(), track.bottomLeft());
  along(track.topRight(), track.bottomRight());

  // The stars come after the lines and diamonds so that they cover the crossings at the corners.
  for (const QPointF corner : {track.topLeft(), track.topRight(), track.bottomLeft(),
                               track.bottomRight()}) {
    painter.setBrush(kGold);
    painter.setPen(QPen{kGreen.darker(150), 1});
    painter.drawPath(Star(corner, 15));
    painter.setBrush(kGreen);
    painter.drawEllipse(corner, 5, 5);
  }
}

// Painted from back to front: the tails, the pleated edge, the gold disc, its ring, the star and
// the middle dot. Each layer hides the centre of the ones beneath, so the order matters.
void DrawRosette(QPainter& painter, QPointF centre) {
  const QColor ribbon{168, 30, 44};

  // Two tails hanging down and out, with notched ends.
  for (const double side : {-1.0, 1.0}) {
    const QPointF top{centre.x() + side * 8, centre.y() + 10};
    const QPointF end{centre.x() + side * 22, centre.y() + 42};
    // Half the width of a tail. Its slant changes sign with the side, which makes the two tails
    // mirror images.
    const QPointF across{8, 3 * side};
    // The fourth point is the notch: it lies 22 percent of the way back from the end towards the
    // top, nearly 8 pixels.
    QPolygonF tail{{top - across, top + across, end + across,
                    end + (end - top) * -0.22, end - across}};
    painter.setPen(QPen{ribbon.darker(140), 1});
    painter.setBrush(ribbon);
    painter.drawPolygon(tail);
  }

  // Pleated edge: a star with many small points.
  QPolygonF pleats;
  const int points{28};
  for (int i{0}; i < points * 2; ++i) {
    const double angle{i * std::numbers::pi / points};
    // Even corners lie on the outer circle and odd ones on the inner, so 56 corners make 28
    // points. drawPolygon joins the last corner to the first.
    const double radius{i % 2 == 0 ? 31.0 : 27.0};
    pleats << QPointF{centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
  }
  painter.setPen(QPen{ribbon.darker(150), 1});
  painter.setBrush(ribbon);
  painter.drawPolygon(pleats);

  painter.setPen(QPen{kGold.darker(130), 1});
  painter.setBrush(kGold);
  painter.drawEllipse(centre, 21, 21);
  painter.setPen(QPen{QColor{255, 240, 190}, 1.5});
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, 16.5, 16.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor{255, 236, 170});
  painter.drawPath(Star(centre, 11));
  painter.setBrush(kGold.darker(115));
  painter.drawEllipse(centre, 4, 4);
}

QImage Certificate() {
  // One unit is one pixel, and kBlanks is measured in this same grid; another size would shift the
  // picture away from the labels.
  QImage image{615, 451, QImage::Format_RGB32};
  image.fill(kParchment);
  QPainter painter{&image};
  painter.setRenderHint(QPainter::Antialiasing);
  DrawBorder(painter, QRectF{image.rect()});

  const QStringList naskh{"Amiri", "Noto Naskh Arabic"};
  const QFont title_font{ArabicFont(naskh, 48, QFont::Bold)};
  const QFont line_font{ArabicFont(naskh, 24, QFont::Normal)};
  const QFont small_font{ArabicFont(naskh, 20, QFont::Normal)};
  const double centre_x{image.width() / 2.0};

  painter.setPen(Qt::NoPen);
  painter.setBrush(kGreen);
  painter.drawPath(CentredTextPath(QString::fromUtf8("شهادة تقدير"), title_font, centre_x, 104));

  // A thin gold rule under the title, broken by a star.
  painter.setPen(QPen{kGold, 1.5});
  // The two halves stop 16 pixels from the centre, which leaves 9 clear on each side of the star
  // of radius 7.
  painter.drawLine(QPointF{centre_x - 150, 132}, QPointF{centre_x - 16, 132});
  painter.drawLine(QPointF{centre_x + 16, 132}, QPointF{centre_x + 150, 132});
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGold);
  painter.drawPath(Star(QPointF{centre_x, 132}, 7));

  // Each printed line ends at the right margin; its blank lies to its left.
  const std::array<const char*, 3> lines{
      "يشهد البرنامج بأن التلميذ",
      "قد حصل على",
      "بتقدير",
  };
  const double right{image.width() - 58.0};
  // The blanks and the printed lines are paired by index, so both arrays must keep the same length
  // and order.
  for (std::size_t i{0}; i < kBlanks.size(); ++i) {
    const QRectF& blank{kBlanks[i]};
    painter.setPen(QPen{QColor{222, 206, 160}, 1});
    painter.setBrush(Qt::white);
    // The white box is larger than the blank on every side, so its edge still shows when a label
    // covers the blank itself.
    painter.drawRoundedRect(blank.adjusted(-4.5, -3.5, 4.5, 3.5), 4, 4);
    painter.setPen(QPen{kGold, 1, Qt::DotLine});
    // Runs just under the blank but inside the white box. The first blank ends at 206, the dots
    // lie at 207.5 and the box ends at 209.5.
    painter.drawLine(QPointF{blank.left(), blank.bottom() + 1.5},
                     QPointF{blank.right(), blank.bottom() + 1.5});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPath(TextPath(QString::fromUtf8(lines[i]), line_font, right, blank.bottom() - 8));
  }

  // The lines from here on use the ink brush and the empty pen left by the last pass of the loop.
  painter.drawPath(TextPath(QString::fromUtf8("في تمرين الأعداد الزوجية والفردية"), line_font,
                            right, 334));
  painter.drawPath(CentredTextPath(QString::fromUtf8("مع أطيب التمنيات بالتوفيق"), small_font,
                                   340, 384));

  // The teacher signs at the lower left.
  painter.drawPath(CentredTextPath(QString::fromUtf8("توقيع المعلم"), small_font, 150, 384));
  painter.setPen(QPen{kInk, 1, Qt::DotLine});
  // The signing line runs from 80 to 220, so its middle is at 150 like the caption above it.
  painter.drawLine(QPointF{80, 406}, QPointF{220, 406});

  DrawRosette(painter, QPointF{532, 382});
  return image;
}

// ---------------------------------------------------------------------------------------------
// Icon: an empty window sheet, in the sizes and colour depths of the classic desktop.

// The standard 16-colour palette, in its usual order.
const std::vector<QRgb> kVga{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};
// Black has to be entry 0 here as in kVga: transparent pixels keep index 0, and only black leaves
// the screen unchanged under XOR.
const std::vector<QRgb> kMono{qRgb(0, 0, 0), qRgb(255, 255, 255)};

// Each valid colour must be in the palette of the icon it is used for, or IconResource throws.
struct SheetColours {
  QColor outline;
  QColor title;
  QColor body;
  QColor shadow;  // invalid: none
};

// Whole pixels only: the sheet's corners, strip and outline must land on the grid.
QImage Sheet(int size, QRect sheet, int title_rows, const SheetColours& colours) {
  // The format needs an alpha channel, because IconResource makes the mask from the pixels that
  // stay fully transparent.
  QImage image{size, size, QImage::Format_ARGB32};
  image.fill(Qt::transparent);
  QPainter painter{&image};
  if (colours.shadow.isValid()) {
    // Painted first and moved by one pixel, so after the sheet covers it only a thin edge shows at
    // the right and the bottom.
    painter.fillRect(sheet.translated(1, 1), colours.shadow);
  }
  painter.fillRect(sheet, colours.outline);
  // Filling one pixel further in leaves the earlier fill as the outline, without a pen that might
  // blend colours.
  painter.fillRect(sheet.adjusted(1, 1, -1, -1), colours.body);
  painter.fillRect(QRect{sheet.left() + 1, sheet.top() + 1, sheet.width() - 2, title_rows},
                   colours.title);
  return image;
}

std::vector<IconImage> Icons() {
  const SheetColours colour{Qt::black, QColor{0, 0, 128}, Qt::white, QColor{128, 128, 128}};
  // The shadow is left out because grey is not in kMono.
  const SheetColours mono{Qt::black, Qt::black, Qt::white, QColor{}};
  return {
      {Sheet(32, QRect{2, 3, 27, 25}, 5, mono), kMono, 1},
      {Sheet(32, QRect{2, 3, 27, 25}, 5, colour), kVga, 4},
      {Sheet(16, QRect{1, 2, 13, 12}, 3, colour), kVga, 4},
  };
}

}  // namespace

int main(int argc, char** argv) {
  // Created before the arguments are counted, since Qt removes the options it recognises from argc
  // and argv.
  QGuiApplication app{argc, argv};
  if (argc != 2) {
    std::cerr << "usage: tilmora_make_art <output folder>\n";
    return 2;
  }
  const std::string folder{argv[1]};
  try {
    // The picture is complete in memory before its file is opened, so a missing font leaves an
    // existing file as it was. Files written earlier in the run stay.
    WriteFile(folder + "/exit.bmp", BmpBytes(ExitSign()));
    WriteFile(folder + "/certificate.bmp", BmpBytes(Certificate()));
    WriteFile(folder + "/tilmora.ico", IcoBytes(Icons()));
  } catch (const std::exception& error) {
    std::cerr << "tilmora_make_art: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
