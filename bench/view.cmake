# A view over a generated large file: paging from the first line to the last
# with a segment load per page, and one typed character written back, beside
# cp; run under xvfb-run -a.
add_executable(zvx-bench-view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/view_bench_mouse.cpp)
target_link_libraries(zvx-bench-view PRIVATE zv_core)
