# Caret moves and selections, the key dispatcher with composition, and the
# view's word searches, on real panes of a display of their own (keys and
# the Shift state come from the display server).
zvx_add_test(test_view_moves SOURCES ${ZVX_TEST_DIR}/moves_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
zvx_add_test(test_view_keys SOURCES ${ZVX_TEST_DIR}/keys_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
# The real program driven by keys through the display server.
zvx_add_test(test_view_moves_program SOURCES ${ZVX_TEST_DIR}/moves_program_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
add_dependencies(test_view_moves_program zvx)
