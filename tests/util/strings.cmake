zvx_add_test(test_util_charbuffer SOURCES ${ZVX_TEST_DIR}/charbuffer_test.cpp LIBS zv_util)
zvx_add_test(test_util_bytetext SOURCES ${ZVX_TEST_DIR}/bytetext_test.cpp LIBS zv_util)
