zvx_add_test(test_generated_values SOURCES ${ZVX_TEST_DIR}/values_test.cpp LIBS zv_generated)
