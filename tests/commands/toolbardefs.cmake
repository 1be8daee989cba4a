zvx_add_test(test_commands_toolbardefs SOURCES ${ZVX_TEST_DIR}/toolbardefs_test.cpp LIBS zv_commands)
