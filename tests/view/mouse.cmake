# Mouse input on a real pane: clicks, drags, carets, the primary selection, drag and drop.
zvx_add_test(test_view_mouse SOURCES ${ZVX_TEST_DIR}/mouse_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
# The real program driven by the mouse over a file far larger than its window.
zvx_add_test(test_view_mouse_program SOURCES ${ZVX_TEST_DIR}/mouse_program_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
add_dependencies(test_view_mouse_program zvx)
