zvx_add_test(test_ctrl_move_find SOURCES ${ZVX_TEST_DIR}/move_find_test.cpp LIBS zv_core)
zvx_add_test(test_ctrl_move_keys SOURCES ${ZVX_TEST_DIR}/move_keys_test.cpp LIBS zv_core DISPLAY)
