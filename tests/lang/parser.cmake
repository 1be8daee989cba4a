zvx_add_test(test_lang_parser
             SOURCES ${ZVX_TEST_DIR}/parser_record_test.cpp ${ZVX_TEST_DIR}/parser_wordfile_test.cpp
             LIBS zv_core)
