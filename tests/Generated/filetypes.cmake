zvx_add_test(test_generated_filetypes SOURCES ${ZVX_TEST_DIR}/filetypes_test.cpp LIBS zv_generated)
zvx_add_test(test_generated_websearch SOURCES ${ZVX_TEST_DIR}/websearch_test.cpp LIBS zv_generated)
