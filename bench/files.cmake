# Copying large files through the file helpers, next to cp and dd.
add_executable(zvx-bench-files ${CMAKE_CURRENT_LIST_DIR}/files_bench.cpp)
target_link_libraries(zvx-bench-files PRIVATE zv_common)
