target_sources(tilmora_qt PRIVATE
  sound_conversion.cpp
  wave_device.cpp
  wave_stream.cpp
)
# Only to ask whether a sound server is there yet; the sound itself goes through Qt.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
target_link_libraries(tilmora_qt PRIVATE PkgConfig::PULSE)
