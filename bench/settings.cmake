# Opening and saving the settings store with many remembered files.
add_executable(zvx-bench-settings ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp)
target_link_libraries(zvx-bench-settings PRIVATE zv_generated zv_util zv_common)
