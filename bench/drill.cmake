# The drill's window under the X server: click to repainted frame, and Timer10's tick
# against its 2500 ms. Both build Form2 on the program's own clock and sound device.
add_library(bench_drill STATIC ${CMAKE_CURRENT_LIST_DIR}/drill_window.cpp)
target_include_directories(bench_drill PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_drill PUBLIC tilmora_drill tilmora_qt tilmora_sound)

pkg_check_modules(CLICK_BENCH_XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(click_paint_bench ${CMAKE_CURRENT_LIST_DIR}/click_paint_bench.cpp)
target_link_libraries(click_paint_bench PRIVATE bench_drill PkgConfig::CLICK_BENCH_XCB)

add_executable(timer_bench ${CMAKE_CURRENT_LIST_DIR}/timer_bench.cpp)
target_link_libraries(timer_bench PRIVATE bench_drill Qt6::Test)

# The artwork's objects go straight into each program, so that its resources register.
if(TARGET tilmora_art)
  target_link_libraries(click_paint_bench PRIVATE tilmora_art)
  target_link_libraries(timer_bench PRIVATE tilmora_art)
endif()
