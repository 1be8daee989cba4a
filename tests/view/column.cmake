# The column engine's line pass over a table of lines, without a display.
zvx_add_test(test_view_column_pass SOURCES ${ZVX_TEST_DIR}/column_pass_test.cpp LIBS zv_core)
# Column mode and the column commands on real panes over real working files;
# cut is read back from the real clipboard of a display of its own by xclip.
zvx_add_test(test_view_column SOURCES ${ZVX_TEST_DIR}/column_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
