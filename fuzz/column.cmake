# The column engine's line pass over document text of any kind.
zvx_add_fuzzer(fuzz_column_pass SOURCES ${ZVX_FUZZ_DIR}/column_pass_fuzz.cpp LIBS zv_core)
