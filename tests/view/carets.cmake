zvx_add_test(test_view_caret_list SOURCES ${ZVX_TEST_DIR}/caret_list_test.cpp LIBS zv_core DISPLAY)
