# Refresh of a directory tree with Git status images over a folder of N
# files, next to `ls -f`; run under xvfb-run -a.
add_executable(zvx-bench-trees ${CMAKE_CURRENT_LIST_DIR}/trees_bench.cpp)
target_link_libraries(zvx-bench-trees PRIVATE zv_commonui zv_threads zv_common)
