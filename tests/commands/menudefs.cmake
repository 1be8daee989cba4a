# The menu-bar file reader in zv_commands parses XML with the toolkit's XML
# library, so every program that links zv_commands gets it after the library.
target_link_libraries(zv_commands PUBLIC wx::all)
zvx_add_test(test_commands_menudefs SOURCES ${ZVX_TEST_DIR}/menudefs_test.cpp LIBS zv_commands)
