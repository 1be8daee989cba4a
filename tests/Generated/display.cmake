zvx_add_test(test_generated_rows_display SOURCES ${ZVX_TEST_DIR}/rows_display_test.cpp LIBS zv_generated)
