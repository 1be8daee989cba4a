zvx_add_test(test_generated_rows_window_find SOURCES ${ZVX_TEST_DIR}/rows_window_find_test.cpp LIBS zv_generated)
