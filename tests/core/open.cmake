zvx_add_test(test_core_open SOURCES ${ZVX_TEST_DIR}/open_test.cpp LIBS zv_core)
