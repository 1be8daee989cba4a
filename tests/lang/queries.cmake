zvx_add_test(test_lang_queries SOURCES ${ZVX_TEST_DIR}/queries_test.cpp LIBS zv_core)
zvx_add_test(test_lang_colours SOURCES ${ZVX_TEST_DIR}/colours_test.cpp LIBS zv_core)
zvx_add_test(test_lang_words SOURCES ${ZVX_TEST_DIR}/words_test.cpp LIBS zv_core)
zvx_add_test(test_lang_words_wordfile SOURCES ${ZVX_TEST_DIR}/words_wordfile_test.cpp LIBS zv_core)
