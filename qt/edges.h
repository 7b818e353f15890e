#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace qtrt {

// The original platform's control edges, drawn inward from the rectangle's bounds.

// Two pixels, sunken: the border of a three-dimensional label with a single border.
void DrawSunkenEdge(QPainter& painter, const QRect& rect);
// Two pixels, raised: a push button at rest.
void DrawRaisedEdge(QPainter& painter, const QRect& rect);
// A groove two pixels wide: a frame's line.
void DrawEtchedEdge(QPainter& painter, const QRect& rect);
// One pixel in `colour`.
void DrawLineFrame(QPainter& painter, const QRect& rect, const QColor& colour);
// The dotted rectangle of the control with the focus.
void DrawFocusRect(QPainter& painter, const QRect& rect);

}  // namespace qtrt
