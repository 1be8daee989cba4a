zvx_add_test(test_ctrl_carets SOURCES ${ZVX_TEST_DIR}/carets_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_ctrl_multi_carets SOURCES ${ZVX_TEST_DIR}/multi_carets_test.cpp LIBS zv_core DISPLAY)
