zvx_add_test(test_lang_queries SOURCES ${ZVX_TEST_DIR}/queries_test.cpp LIBS zv_core)
