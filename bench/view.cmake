# A view over a generated large file: paging from the first line to the last
# with a segment load per page, and one typed character written back, beside
# cp; run under xvfb-run -a. Each measurement lives in its own
# view_bench*.cpp; main() is in view_bench.cpp.
file(GLOB _zvx_view_bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/view_bench*.cpp)
add_executable(zvx-bench-view ${_zvx_view_bench_sources})
target_link_libraries(zvx-bench-view PRIVATE zv_docview zv_core)
