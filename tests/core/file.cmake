zvx_add_test(test_core_file SOURCES ${ZVX_TEST_DIR}/file_test.cpp LIBS zv_core)
zvx_add_test(test_core_file_replace SOURCES ${ZVX_TEST_DIR}/file_replace_test.cpp LIBS zv_core)
zvx_add_test(test_core_text_rewrite SOURCES ${ZVX_TEST_DIR}/text_rewrite_test.cpp LIBS zv_core)
