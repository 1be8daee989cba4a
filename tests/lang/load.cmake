zvx_add_test(test_lang_load_readers SOURCES ${ZVX_TEST_DIR}/load_readers_test.cpp LIBS zv_core)
zvx_add_test(test_lang_load_folder SOURCES ${ZVX_TEST_DIR}/load_folder_test.cpp LIBS zv_core)
zvx_add_test(test_lang_pick SOURCES ${ZVX_TEST_DIR}/pick_test.cpp LIBS zv_core)
zvx_add_test(test_lang_wordfiles SOURCES ${ZVX_TEST_DIR}/wordfiles_test.cpp LIBS zv_core)
