# The document model on a large generated file beside cp, wc, grep, sed and iconv.
add_executable(zvx-bench ${CMAKE_CURRENT_LIST_DIR}/doc_bench.cpp)
target_link_libraries(zvx-bench PRIVATE zv_core)
