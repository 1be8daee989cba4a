zvx_add_test(test_generated_compound SOURCES ${ZVX_TEST_DIR}/compound_test.cpp LIBS zv_generated)
