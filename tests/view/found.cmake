zvx_add_test(test_view_found SOURCES ${ZVX_TEST_DIR}/found_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_text_routines SOURCES ${ZVX_TEST_DIR}/text_routines_test.cpp LIBS zv_core)
