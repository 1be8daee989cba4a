zvx_add_test(test_common_regex SOURCES ${ZVX_TEST_DIR}/regex_test.cpp LIBS zv_common)
