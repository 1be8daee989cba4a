zvx_add_test(test_docview_content_parser SOURCES ${ZVX_TEST_DIR}/content_parser_test.cpp LIBS zv_docview zv_core)
