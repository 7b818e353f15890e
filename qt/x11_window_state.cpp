/*
 * Reads the window's X11 state list over Qt's own connection, appends one atom if absent and
 * writes the whole list back; without a connection or the atoms it does nothing.
 */
#include "qt/x11_window_state.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qtrt {
namespace {

// Blocks for the server's reply. The 0 lets the server create an unknown name, so XCB_ATOM_NONE
// here means that the request failed.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)),
                                      name);
  xcb_intern_atom_reply_t* reply{xcb_intern_atom_reply(connection, cookie, nullptr)};
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom{reply->atom};
  std::free(reply);
  return atom;
}

}  // namespace

void SetSkipTaskbar(QWidget& window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection{x11 != nullptr ? x11->connection() : nullptr};
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state{Atom(connection, "_NET_WM_STATE")};
  const xcb_atom_t skipTaskbar{Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")};
  if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) return;

  std::vector<xcb_atom_t> states;
  const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
  if (xcb_get_property_reply_t* reply{xcb_get_property_reply(connection, cookie, nullptr)}) {
    // A property not set yet comes back with format 0, which leaves the list empty.
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The length is in bytes and an atom takes 4, so 8 bytes give 2 atoms.
      states.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
  }
  for (const xcb_atom_t atom : states) {
    if (atom == skipTaskbar) return;
  }
  states.push_back(skipTaskbar);
  // Replacing discards the old value, so the list has to carry the earlier states too.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
  // The change is only queued until a flush sends it.
  xcb_flush(connection);
}

}  // namespace qtrt
