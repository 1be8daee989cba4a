# wx::all: the menu-bar file reader parses XML with the toolkit's XML library.
zvx_add_test(test_commands_menudefs SOURCES ${ZVX_TEST_DIR}/menudefs_test.cpp LIBS zv_commands wx::all)
