zvx_add_test(test_threads_commandthread SOURCES ${ZVX_TEST_DIR}/commandthread_test.cpp LIBS zv_threads)
