zvx_add_test(test_view_paint_commands SOURCES ${ZVX_TEST_DIR}/paint_commands_test.cpp LIBS zv_core)
