# The Qt binding. Widget tests run on the offscreen platform, each binary with one
# application object (qt_test_main.cpp) and the test picture under :/art.
set(qt_tests_dir ${CMAKE_CURRENT_LIST_DIR})

function(tilmora_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${qt_tests_dir}/)
  add_executable(${name} ${ARG_SOURCES} ${qt_tests_dir}/qt_test_main.cpp
                         ${qt_tests_dir}/qt_test_support.cpp)
  target_include_directories(${name} PRIVATE ${qt_tests_dir}/..)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tilmora_qt Qt6::Test GTest::gtest)
  qt_add_resources(${name} ${name}_pictures PREFIX /art BASE ${qt_tests_dir}/qt_fixtures
    FILES ${qt_tests_dir}/qt_fixtures/test_picture.xpm)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

tilmora_qt_test(form_window_test SOURCES form_window_test.cpp)
tilmora_qt_test(qt_clock_test SOURCES qt_clock_test.cpp)

# The program's start and end, as processes: Run() on the test layout.
add_executable(qt_run_fixture ${qt_tests_dir}/qt_run_fixture.cpp ${qt_tests_dir}/qt_test_support.cpp)
target_include_directories(qt_run_fixture PRIVATE ${qt_tests_dir}/..)
target_link_libraries(qt_run_fixture PRIVATE tilmora_qt)
qt_add_resources(qt_run_fixture qt_run_fixture_pictures PREFIX /art BASE ${qt_tests_dir}/qt_fixtures
  FILES ${qt_tests_dir}/qt_fixtures/test_picture.xpm)
add_executable(run_test ${qt_tests_dir}/run_test.cpp)
target_include_directories(run_test PRIVATE ${qt_tests_dir}/..)
target_link_libraries(run_test PRIVATE Qt6::Core GTest::gtest GTest::gtest_main)
target_compile_definitions(run_test PRIVATE TILMORA_RUN_FIXTURE="$<TARGET_FILE:qt_run_fixture>")
add_dependencies(run_test qt_run_fixture)
gtest_discover_tests(run_test DISCOVERY_TIMEOUT 60)

# Form2's own layout and handlers in the binding, with the program's artwork.
if(TARGET tilmora_drill)
  tilmora_qt_test(form2_window_test SOURCES form2_window_test.cpp LIBS tilmora_drill tilmora_art)
endif()

# The real program on the X server that the test run starts ($DISPLAY).
if(TARGET tilmora)
  add_test(NAME window_xvfb_test
           COMMAND bash ${qt_tests_dir}/window_xvfb_test.sh $<TARGET_FILE:tilmora>)
  set_tests_properties(window_xvfb_test PROPERTIES RESOURCE_LOCK tilmora_desktop TIMEOUT 60)
endif()
