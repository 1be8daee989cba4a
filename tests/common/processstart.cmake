zvx_add_test(test_common_processstart SOURCES ${ZVX_TEST_DIR}/processstart_test.cpp LIBS zv_common)
