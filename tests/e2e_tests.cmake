# The real program under the test run's X server and sound server, driven by xdotool.
add_library(tilmora_e2e STATIC e2e/drill_session.cpp)
target_include_directories(tilmora_e2e PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tilmora_e2e PUBLIC Qt6::Gui PkgConfig::SNDFILE)
target_compile_definitions(tilmora_e2e PRIVATE TILMORA_BINARY_DIR="${PROJECT_BINARY_DIR}"
  TILMORA_SOUND_SERVER="${PROJECT_SOURCE_DIR}/scripts/sound-server")

function(tilmora_e2e_test name)
  tilmora_test(${name} SOURCES ${ARGN} LIBS tilmora_e2e
               PROPERTIES RESOURCE_LOCK tilmora_desktop TIMEOUT 240)
  add_dependencies(${name} tilmora)
endfunction()

tilmora_e2e_test(answer_cycle_test e2e/answer_cycle_test.cpp)
tilmora_e2e_test(load_test e2e/load_test.cpp)
tilmora_e2e_test(fault_test e2e/fault_test.cpp)
