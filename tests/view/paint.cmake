zvx_add_test(test_view_paint_commands SOURCES ${ZVX_TEST_DIR}/paint_commands_test.cpp LIBS zv_core)
zvx_add_test(test_view_paint_rows SOURCES ${ZVX_TEST_DIR}/paint_rows_test.cpp LIBS zv_core DISPLAY)
