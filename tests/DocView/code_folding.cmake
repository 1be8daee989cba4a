zvx_add_test(test_docview_code_folding SOURCES ${ZVX_TEST_DIR}/code_folding_test.cpp LIBS zv_docview zv_core)
zvx_add_test(test_docview_code_folding_frame SOURCES ${ZVX_TEST_DIR}/code_folding_frame_test.cpp LIBS zv_docview zv_core wx::all DISPLAY)
