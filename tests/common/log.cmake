zvx_add_test(test_common_log SOURCES ${ZVX_TEST_DIR}/log_test.cpp LIBS zv_common)
