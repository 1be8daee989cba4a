zvx_add_test(test_ctrl_edit SOURCES ${ZVX_TEST_DIR}/edit_test.cpp LIBS zv_core DISPLAY)
