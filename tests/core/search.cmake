zvx_add_test(test_core_search SOURCES ${ZVX_TEST_DIR}/search_test.cpp LIBS zv_core)
