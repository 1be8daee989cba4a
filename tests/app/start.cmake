# Start-up and exit: runs the real program, so it is built first.
zvx_add_test(test_app_start SOURCES ${ZVX_TEST_DIR}/start_test.cpp LIBS zv_core wx::all DISPLAY)
add_dependencies(test_app_start zvx)
