# The indentation scan of a line that Enter and typed closing text use.
zvx_add_fuzzer(fuzz_indentline SOURCES ${ZVX_FUZZ_DIR}/indentline_fuzz.cpp LIBS zv_core)
# The fold and indent marker scanner over lines of a document.
zvx_add_fuzzer(fuzz_foldscan SOURCES ${ZVX_FUZZ_DIR}/foldscan_fuzz.cpp LIBS zv_core)
# The folding thread's computation of a whole document's fold ranges.
zvx_add_fuzzer(fuzz_foldcompute SOURCES ${ZVX_FUZZ_DIR}/foldcompute_fuzz.cpp LIBS zv_docview zv_core)
