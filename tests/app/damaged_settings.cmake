# Damaged settings files under the real program, and toolkit assertions.
zvx_add_test(test_app_damaged_settings SOURCES ${ZVX_TEST_DIR}/damaged_settings_test.cpp LIBS zv_core wx::all DISPLAY)
add_dependencies(test_app_damaged_settings zvx)
