zvx_add_test(test_generated_rows_table SOURCES ${ZVX_TEST_DIR}/rows_table_test.cpp LIBS zv_generated)
zvx_add_test(test_generated_rows_load SOURCES ${ZVX_TEST_DIR}/rows_load_test.cpp LIBS zv_generated)
