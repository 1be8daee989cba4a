zvx_add_test(test_generated_rows_ranges SOURCES ${ZVX_TEST_DIR}/rows_ranges_test.cpp LIBS zv_generated)
