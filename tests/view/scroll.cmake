zvx_add_test(test_view_scroll SOURCES ${ZVX_TEST_DIR}/scroll_test.cpp LIBS zv_core DISPLAY)
