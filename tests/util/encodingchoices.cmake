zvx_add_test(test_util_encodingchoices SOURCES ${ZVX_TEST_DIR}/encodingchoices_test.cpp LIBS zv_util)
