zvx_add_test(test_threads_processlaunch SOURCES ${ZVX_TEST_DIR}/processlaunch_test.cpp LIBS zv_threads)
