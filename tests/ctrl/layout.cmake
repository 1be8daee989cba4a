zvx_add_test(test_ctrl_layout SOURCES ${ZVX_TEST_DIR}/layout_test.cpp LIBS zv_core DISPLAY)
