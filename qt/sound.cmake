# Sound output, a library of its own: Qt Multimedia, libsndfile and libpulse bring some
# twenty shared libraries that the window does not need in order to show.
add_library(tilmora_sound STATIC
  sound_conversion.cpp
  wave_device.cpp
  wave_stream.cpp
)
set_target_properties(tilmora_sound PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(tilmora_sound PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilmora_sound PUBLIC Qt6::Core Qt6::Multimedia PkgConfig::SNDFILE)
# Only to ask whether a sound server is there yet; the sound itself goes through Qt.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
target_link_libraries(tilmora_sound PRIVATE PkgConfig::PULSE)

# The program loads it, from beside itself, once its window shows.
add_library(tilmora_sound_module MODULE sound_module.cpp)
target_link_libraries(tilmora_sound_module PRIVATE tilmora_sound)
set_target_properties(tilmora_sound_module PROPERTIES
  PREFIX "" OUTPUT_NAME tilmora-sound LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
target_sources(tilmora_qt PRIVATE module_wave_device.cpp)
target_link_libraries(tilmora_qt PRIVATE ${CMAKE_DL_LIBS})
