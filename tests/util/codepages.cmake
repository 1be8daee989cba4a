zvx_add_test(test_util_codepages SOURCES ${ZVX_TEST_DIR}/zvCodePages_test.cpp LIBS zv_util)
zvx_add_test(test_util_converter SOURCES ${ZVX_TEST_DIR}/zvConverter_test.cpp LIBS zv_util)
