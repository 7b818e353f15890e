# The window, its controls, event delivery, the clock and the program's end.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_sources(tilmora_qt PRIVATE
  button_view.cpp
  colours.cpp
  display_check.cpp
  edges.cpp
  fonts.cpp
  form_window.cpp
  frame_view.cpp
  image_view.cpp
  label_view.cpp
  pictures.cpp
  process_end.cpp
  qt_clock.cpp
  run.cpp
  x11_window_state.cpp
)
target_link_libraries(tilmora_qt PRIVATE PkgConfig::XCB)
