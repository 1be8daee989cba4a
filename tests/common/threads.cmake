# wxCommandEvent, which carries the notifications and messages, is
# implemented in the wx core library (no display is needed for it).
zvx_add_test(test_common_threads SOURCES ${ZVX_TEST_DIR}/threads_test.cpp LIBS zv_common wx::core)
zvx_add_test(test_common_threads_gui SOURCES ${ZVX_TEST_DIR}/threads_gui_test.cpp LIBS zv_common DISPLAY)
