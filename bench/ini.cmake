# Loading and saving INI files of many keys through the program's INI layer.
add_executable(zvx-bench-ini ${CMAKE_CURRENT_LIST_DIR}/ini_bench.cpp)
target_link_libraries(zvx-bench-ini PRIVATE zv_common)
