zvx_add_test(test_commands_command_table SOURCES ${ZVX_TEST_DIR}/command_table_test.cpp LIBS zv_commands)
zvx_add_test(test_commands_default_keys SOURCES ${ZVX_TEST_DIR}/default_keys_test.cpp LIBS zv_commands)
