zvx_add_test(test_commands_keyfilter SOURCES ${ZVX_TEST_DIR}/keyfilter_test.cpp LIBS zv_commands DISPLAY OWN_DISPLAY)
