# Fuzz targets of parsers in the editing core that run without a display.
# The document's detection of a file's encoding and line terminators:
zvx_add_fuzzer(fuzz_detect SOURCES ${ZVX_FUZZ_DIR}/detect_fuzz.cpp LIBS zv_core)
# The per-file-type display settings a view reads from a "File Types" record:
zvx_add_fuzzer(fuzz_filetypes SOURCES ${ZVX_FUZZ_DIR}/filetypes_fuzz.cpp LIBS zv_core)
