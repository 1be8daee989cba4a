# Fuzz targets of the parsers in the headless libraries: line ends, code
# pages, settings value texts and the regular expressions.
zvx_add_fuzzer(fuzz_lineends SOURCES ${ZVX_FUZZ_DIR}/lineends_fuzz.cpp LIBS zv_common)
