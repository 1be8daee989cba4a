zvx_add_test(test_threads_processlaunch_gui SOURCES ${ZVX_TEST_DIR}/processlaunch_gui_test.cpp LIBS zv_threads DISPLAY)
