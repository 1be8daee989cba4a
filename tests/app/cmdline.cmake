zvx_add_test(test_app_cmdline SOURCES ${ZVX_TEST_DIR}/cmdline_test.cpp LIBS zv_core wx::all)
