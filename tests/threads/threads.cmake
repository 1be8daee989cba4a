zvx_add_test(test_threads SOURCES ${ZVX_TEST_DIR}/threads_test.cpp LIBS zv_threads)
zvx_add_test(test_threads_gui SOURCES ${ZVX_TEST_DIR}/threads_gui_test.cpp LIBS zv_threads DISPLAY)
