# Decoding and encoding throughput of the code-page conversions, block by block.
add_executable(zvx-bench-convert ${CMAKE_CURRENT_LIST_DIR}/convert_bench.cpp)
target_link_libraries(zvx-bench-convert PRIVATE zv_util zv_common)
