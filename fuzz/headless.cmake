# Fuzz targets of the parsers in the headless libraries: line ends, code
# pages, settings value texts and the regular expressions.
zvx_add_fuzzer(fuzz_lineends SOURCES ${ZVX_FUZZ_DIR}/lineends_fuzz.cpp LIBS zv_common)
zvx_add_fuzzer(fuzz_settingvalues SOURCES ${ZVX_FUZZ_DIR}/settingvalues_fuzz.cpp LIBS zv_generated)
zvx_add_fuzzer(fuzz_converter SOURCES ${ZVX_FUZZ_DIR}/converter_fuzz.cpp LIBS zv_util)
zvx_add_fuzzer(fuzz_legacyregex SOURCES ${ZVX_FUZZ_DIR}/legacyregex_fuzz.cpp LIBS zv_findreplace)
zvx_add_fuzzer(fuzz_research SOURCES ${ZVX_FUZZ_DIR}/research_fuzz.cpp LIBS zv_common)
zvx_add_fuzzer(fuzz_charbuffer SOURCES ${ZVX_FUZZ_DIR}/charbuffer_fuzz.cpp LIBS zv_util)
zvx_add_fuzzer(fuzz_markertext SOURCES ${ZVX_FUZZ_DIR}/markertext_fuzz.cpp ${CMAKE_SOURCE_DIR}/src/zvMarkerText.cpp LIBS zv_common)
# The HTML, URL and Base64 coders and the date patterns on outside text.
zvx_add_fuzzer(fuzz_codecs SOURCES ${ZVX_FUZZ_DIR}/codecs_fuzz.cpp LIBS zv_common)
