# Fuzz targets of parsers in the editing core that run without a display.
# The document's detection of a file's encoding and line terminators:
zvx_add_fuzzer(fuzz_detect SOURCES ${ZVX_FUZZ_DIR}/detect_fuzz.cpp LIBS zv_core)
