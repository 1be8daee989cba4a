zvx_add_test(test_view_commands SOURCES ${ZVX_TEST_DIR}/commands_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
