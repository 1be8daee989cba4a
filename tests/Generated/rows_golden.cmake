zvx_add_test(test_generated_rows_golden SOURCES ${ZVX_TEST_DIR}/rows_golden_test.cpp LIBS zv_generated)
