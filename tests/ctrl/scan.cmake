zvx_add_test(test_ctrl_scan_comment SOURCES ${ZVX_TEST_DIR}/scan_comment_test.cpp LIBS zv_core)
zvx_add_test(test_ctrl_scan_regions SOURCES ${ZVX_TEST_DIR}/scan_regions_test.cpp LIBS zv_core)
zvx_add_test(test_ctrl_scan_words SOURCES ${ZVX_TEST_DIR}/scan_words_test.cpp LIBS zv_core)
zvx_add_test(test_ctrl_scan_control SOURCES ${ZVX_TEST_DIR}/scan_control_test.cpp LIBS zv_core DISPLAY)
