# Clipboard transfer against the real GTK clipboard of a display of its own
# (no other test's window may take the selections meanwhile), read and
# served by xclip; the editor menu built in a real main frame.
zvx_add_test(test_view_clipboard SOURCES ${ZVX_TEST_DIR}/clipboard_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
zvx_add_test(test_view_contextmenu SOURCES ${ZVX_TEST_DIR}/contextmenu_test.cpp LIBS zv_core wx::all DISPLAY OWN_DISPLAY)
