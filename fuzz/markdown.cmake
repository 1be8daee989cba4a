# The markdown highlighting step over any text.
zvx_add_fuzzer(fuzz_markdown SOURCES ${ZVX_FUZZ_DIR}/markdown_fuzz.cpp LIBS zv_core)
