# The line-start conversions under indents and comments, and the Go To texts,
# without a display.
zvx_add_test(test_view_line_starts SOURCES ${ZVX_TEST_DIR}/line_starts_test.cpp LIBS zv_core)
zvx_add_test(test_view_goto_text SOURCES ${ZVX_TEST_DIR}/goto_text_test.cpp LIBS zv_core)
# Indents, comments, surrounding and Go To through a view on a real working file.
zvx_add_test(test_view_indent SOURCES ${ZVX_TEST_DIR}/indent_test.cpp LIBS zv_core DISPLAY)
