# The editor as a user first meets it; one case runs the real program.
zvx_add_test(test_main_editor SOURCES ${ZVX_TEST_DIR}/editor_test.cpp LIBS zv_core wx::all DISPLAY OWN_DISPLAY)
add_dependencies(test_main_editor zvx)
