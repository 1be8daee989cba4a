zvx_add_test(test_support_smoke SOURCES ${ZVX_TEST_DIR}/smoke_test.cpp)
zvx_add_test(test_support_smoke_gui SOURCES ${ZVX_TEST_DIR}/smoke_gui_test.cpp DISPLAY)
