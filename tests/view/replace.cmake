zvx_add_test(test_view_replace SOURCES ${ZVX_TEST_DIR}/replace_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_rewrite SOURCES ${ZVX_TEST_DIR}/rewrite_test.cpp LIBS zv_core DISPLAY)
