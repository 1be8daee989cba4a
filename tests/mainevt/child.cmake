zvx_add_test(test_mainevt_child SOURCES ${ZVX_TEST_DIR}/child_test.cpp LIBS zv_core DISPLAY)
