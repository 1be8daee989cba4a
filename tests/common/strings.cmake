zvx_add_test(test_common_paths SOURCES ${ZVX_TEST_DIR}/paths_test.cpp LIBS zv_common)
zvx_add_test(test_common_strings SOURCES ${ZVX_TEST_DIR}/strings_test.cpp LIBS zv_common)
