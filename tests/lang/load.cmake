zvx_add_test(test_lang_load_readers SOURCES ${ZVX_TEST_DIR}/load_readers_test.cpp LIBS zv_core)
