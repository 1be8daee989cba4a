zvx_add_test(test_commands_menudefs SOURCES ${ZVX_TEST_DIR}/menudefs_test.cpp LIBS zv_commands)
