# The indentation scan of a line that Enter and typed closing text use.
zvx_add_fuzzer(fuzz_indentline SOURCES ${ZVX_FUZZ_DIR}/indentline_fuzz.cpp LIBS zv_core)
