zvx_add_test(test_threads_messageboxes SOURCES ${ZVX_TEST_DIR}/messageboxes_test.cpp LIBS zv_threads DISPLAY)
