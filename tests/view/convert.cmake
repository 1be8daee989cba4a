zvx_add_test(test_view_convert_rules SOURCES ${ZVX_TEST_DIR}/convert_rules_test.cpp LIBS zv_core)
zvx_add_test(test_view_convert SOURCES ${ZVX_TEST_DIR}/convert_test.cpp LIBS zv_core DISPLAY)
