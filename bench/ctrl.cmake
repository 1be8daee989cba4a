# Layout and colouring of a full pane segment (410,000 and 14,400,000
# characters) of a generated C-like file; run under xvfb-run -a.
add_executable(zvx-bench-ctrl ${CMAKE_CURRENT_LIST_DIR}/ctrl_bench.cpp)
target_link_libraries(zvx-bench-ctrl PRIVATE zv_core)
