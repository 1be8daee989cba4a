# The view's text routines on document text of any kind.
zvx_add_fuzzer(fuzz_viewtext SOURCES ${ZVX_FUZZ_DIR}/viewtext_fuzz.cpp LIBS zv_core)
# The rules of the whole-text conversions on document text of any kind.
zvx_add_fuzzer(fuzz_convert SOURCES ${ZVX_FUZZ_DIR}/convert_fuzz.cpp LIBS zv_core)
# The delimiter settings and the word at the caret's scan.
zvx_add_fuzzer(fuzz_wordrules SOURCES ${ZVX_FUZZ_DIR}/wordrules_fuzz.cpp LIBS zv_core)
# The Go To texts, and the line-start conversions of indents and comments.
zvx_add_fuzzer(fuzz_goto_text SOURCES ${ZVX_FUZZ_DIR}/goto_text_fuzz.cpp LIBS zv_core)
zvx_add_fuzzer(fuzz_line_starts SOURCES ${ZVX_FUZZ_DIR}/line_starts_fuzz.cpp LIBS zv_core)
# The separator and widths texts of the table conversions, and their rules.
zvx_add_fuzzer(fuzz_colconvert SOURCES ${ZVX_FUZZ_DIR}/colconvert_fuzz.cpp LIBS zv_core)
# The hex listing of arbitrary bytes reads back to them.
zvx_add_fuzzer(fuzz_hexlines SOURCES ${ZVX_FUZZ_DIR}/hexlines_fuzz.cpp LIBS zv_core)
