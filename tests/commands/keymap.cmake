zvx_add_test(test_commands_keymap_table SOURCES ${ZVX_TEST_DIR}/keymap_table_test.cpp LIBS zv_commands)
zvx_add_test(test_commands_keymap_files SOURCES ${ZVX_TEST_DIR}/keymap_files_test.cpp LIBS zv_commands)
