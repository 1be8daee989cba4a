zvx_add_test(test_core_text SOURCES ${ZVX_TEST_DIR}/text_test.cpp LIBS zv_core)
zvx_add_test(test_core_detect SOURCES ${ZVX_TEST_DIR}/detect_test.cpp LIBS zv_core)
zvx_add_test(test_core_lines SOURCES ${ZVX_TEST_DIR}/lines_test.cpp LIBS zv_core)
