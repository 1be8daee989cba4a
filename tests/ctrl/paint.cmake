zvx_add_test(test_ctrl_paint SOURCES ${ZVX_TEST_DIR}/paint_test.cpp LIBS zv_core DISPLAY)
