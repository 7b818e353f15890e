#pragma once

#include <QWidget>

namespace qtrt {

// Puts _NET_WM_STATE_SKIP_TASKBAR on the window's native X11 window, keeping the
// states already there. Qt has no flag for it (`Qt::Tool` brings other behaviour).
// Call between the native window's creation and its first show; Qt merges its own
// states into the property when it maps the window. Nothing on another platform.
void SetSkipTaskbar(QWidget& window);

}  // namespace qtrt
