#pragma once

#include <optional>
#include <string>

namespace qtrt {

// Settles the Qt platform before the application object exists, since Qt's X11
// plugin aborts the process when it cannot reach the X server. A platform that the
// user names (-platform, QT_QPA_PLATFORM) is kept; otherwise the window goes to the
// X server. Returns why no window can be shown, or nothing when one can.
std::optional<std::string> PrepareDisplay(int argc, char** argv);

// Lets go of the connection that PrepareDisplay keeps open. An X server whose last
// client leaves resets and turns connections away meanwhile, so the check's connection
// stays until Qt has made its own.
void ReleaseDisplay();

}  // namespace qtrt
