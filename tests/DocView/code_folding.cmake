zvx_add_test(test_docview_code_folding SOURCES ${ZVX_TEST_DIR}/code_folding_test.cpp LIBS zv_docview zv_core)
