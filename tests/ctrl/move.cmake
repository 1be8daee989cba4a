zvx_add_test(test_ctrl_move_find SOURCES ${ZVX_TEST_DIR}/move_find_test.cpp LIBS zv_core)
