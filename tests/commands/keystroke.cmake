zvx_add_test(test_commands_keystroke SOURCES ${ZVX_TEST_DIR}/keystroke_test.cpp LIBS zv_commands)
