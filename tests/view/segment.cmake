zvx_add_test(test_view_segment SOURCES ${ZVX_TEST_DIR}/segment_test.cpp LIBS zv_core DISPLAY)
