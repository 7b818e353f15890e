/*
 * Paints control borders from one-pixel bevels: a two-pixel edge is one bevel inside another, and
 * the choice of light and dark sides makes it look sunken, raised or grooved. The focus rectangle
 * is separate and inverts what is already painted, so it must be drawn last.
 */
#include "qt/edges.h"

#include "qt/colours.h"

namespace qtrt {
namespace {

// One pixel: `topLeft` along the top and left sides, `bottomRight` along the others.
void DrawBevel(QPainter& painter, const QRect& r, const QColor& topLeft,
               const QColor& bottomRight) {
  if (r.width() <= 0 || r.height() <= 0) return;
  // Stops one pixel short, leaving the top-right and bottom-left corners to bottomRight.
  painter.fillRect(QRect{r.left(), r.top(), r.width() - 1, 1}, topLeft);
  painter.fillRect(QRect{r.left(), r.top(), 1, r.height() - 1}, topLeft);
  painter.fillRect(QRect{r.left(), r.bottom(), r.width(), 1}, bottomRight);
  painter.fillRect(QRect{r.right(), r.top(), 1, r.height()}, bottomRight);
}

}  // namespace

void DrawSunkenEdge(QPainter& painter, const QRect& rect) {
  DrawBevel(painter, rect, edge::kShadow, edge::kHighlight);
  DrawBevel(painter, rect.adjusted(1, 1, -1, -1), edge::kDarkShadow, edge::kLight);
}

void DrawRaisedEdge(QPainter& painter, const QRect& rect) {
  DrawBevel(painter, rect, edge::kHighlight, edge::kDarkShadow);
  DrawBevel(painter, rect.adjusted(1, 1, -1, -1), edge::kLight, edge::kShadow);
}

void DrawEtchedEdge(QPainter& painter, const QRect& rect) {
  // The inner bevel swaps the outer one's colours, which turns two slopes into a groove.
  DrawBevel(painter, rect, edge::kShadow, edge::kHighlight);
  DrawBevel(painter, rect.adjusted(1, 1, -1, -1), edge::kHighlight, edge::kShadow);
}

void DrawLineFrame(QPainter& painter, const QRect& rect, const QColor& colour) {
  DrawBevel(painter, rect, colour, colour);
}

void DrawFocusRect(QPainter& painter, const QRect& rect) {
  // Every other pixel inverted, as the original platform marks the focus.
  painter.save();
  // XOR with white flips each colour channel, so the dots contrast with light and dark faces
  // alike.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor invert{255, 255, 255};
  for (int x = rect.left(); x <= rect.right(); x += 2) {
    painter.fillRect(QRect{x, rect.top(), 1, 1}, invert);
    painter.fillRect(QRect{x, rect.bottom(), 1, 1}, invert);
  }
  // Starts two down because the first loop already inverted the top corner; a second inversion
  // would erase that dot.
  for (int y = rect.top() + 2; y <= rect.bottom() - 2; y += 2) {
    painter.fillRect(QRect{rect.left(), y, 1, 1}, invert);
    painter.fillRect(QRect{rect.right(), y, 1, 1}, invert);
  }
  painter.restore();
}

}  // namespace qtrt
