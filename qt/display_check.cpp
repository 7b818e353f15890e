#include "qt/display_check.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace qtrt {
namespace {

xcb_connection_t* held{nullptr};

// The value after `-name` or `--name` on the command line, as Qt reads it.
std::string OptionValue(int argc, char** argv, std::string_view name) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg{argv[i]};
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg.size() == name.size() + 1 && arg[0] == '-' && arg.substr(1) == name) return argv[i + 1];
  }
  return {};
}

std::optional<std::string> XServerProblem(const std::string& displayName) {
  const char* name{displayName.empty() ? std::getenv("DISPLAY") : displayName.c_str()};
  if (name == nullptr || name[0] == '\0') return "no display: DISPLAY is not set";
  xcb_connection_t* connection{xcb_connect(name, nullptr)};
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return std::string{"cannot open the display \""} + name + "\"";
  }
  ReleaseDisplay();
  held = connection;
  return std::nullopt;
}

}  // namespace

void ReleaseDisplay() {
  if (held != nullptr) xcb_disconnect(held);
  held = nullptr;
}

std::optional<std::string> PrepareDisplay(int argc, char** argv) {
  std::string platform{OptionValue(argc, argv, "platform")};
  if (platform.empty()) platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  const std::string display{OptionValue(argc, argv, "display")};
  if (platform.empty()) {
    if (auto problem = XServerProblem(display)) return problem;
    // Even in a Wayland session: the window's task-bar state is X11's.
    qputenv("QT_QPA_PLATFORM", "xcb");
    return std::nullopt;
  }
  // A list with fallbacks is Qt's to try; xcb alone would abort without a server.
  const bool xcbAlone{platform.find(';') == std::string::npos &&
                      platform.substr(0, platform.find(':')) == "xcb"};
  if (xcbAlone) return XServerProblem(display);
  return std::nullopt;
}

}  // namespace qtrt
