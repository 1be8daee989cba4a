zvx_add_test(test_view_typing_aids SOURCES ${ZVX_TEST_DIR}/typing_aids_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_typing_hex SOURCES ${ZVX_TEST_DIR}/typing_hex_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_marker_text SOURCES ${ZVX_TEST_DIR}/marker_text_test.cpp LIBS zv_core)
