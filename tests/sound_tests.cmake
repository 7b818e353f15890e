tilmora_test(mm_control_test SOURCES mm_control_test.cpp LIBS tilmora_drill)
tilmora_test(drive_path_test SOURCES drive_path_test.cpp LIBS tilmora_runtime)
tilmora_test(module_wave_device_test SOURCES module_wave_device_test.cpp LIBS tilmora_qt)
add_dependencies(module_wave_device_test tilmora_sound_module)

# Tests of the real wave device play on a QCoreApplication's event loop, so they have a
# main of their own. Whatever may sound into the test server's sink holds its lock, so
# that recordings of the sink hear only their own test.
function(tilmora_sound_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tilmora_sound tilmora_runtime GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TILMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TILMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES RESOURCE_LOCK tilmora_desktop)
endfunction()

tilmora_sound_test(wave_device_test SOURCES wave_device_test.cpp)
tilmora_sound_test(sound_server_test SOURCES sound_server_test.cpp LIBS tilmora_drill)
