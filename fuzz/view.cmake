# The view's text routines on document text of any kind.
zvx_add_fuzzer(fuzz_viewtext SOURCES ${ZVX_FUZZ_DIR}/viewtext_fuzz.cpp LIBS zv_core)
# The delimiter settings and the word at the caret's scan.
zvx_add_fuzzer(fuzz_wordrules SOURCES ${ZVX_FUZZ_DIR}/wordrules_fuzz.cpp LIBS zv_core)
