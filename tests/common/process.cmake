zvx_add_test(test_common_process SOURCES ${ZVX_TEST_DIR}/process_test.cpp LIBS zv_common)
