zvx_add_test(test_view_acceptance SOURCES ${ZVX_TEST_DIR}/acceptance_test.cpp LIBS zv_core DISPLAY)
