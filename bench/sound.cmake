add_executable(sound_bench sound_bench.cpp)
target_include_directories(sound_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sound_bench PRIVATE tilmora_drill tilmora_sound benchmark::benchmark)
