zvx_add_test(test_util_bytelines SOURCES ${ZVX_TEST_DIR}/bytelines_test.cpp LIBS zv_util)
