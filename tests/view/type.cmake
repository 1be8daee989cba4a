zvx_add_test(test_view_type_carets SOURCES ${ZVX_TEST_DIR}/type_carets_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_type_typing SOURCES ${ZVX_TEST_DIR}/type_typing_test.cpp LIBS zv_core DISPLAY)
