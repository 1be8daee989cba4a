zvx_add_test(test_generated_rows_lists_remote SOURCES ${ZVX_TEST_DIR}/rows_lists_remote_test.cpp LIBS zv_generated)
