# Line and word editing, Enter and Tab, keyword case and the clipboard
# commands on real panes over real working files.
zvx_add_test(test_view_line_edit SOURCES ${ZVX_TEST_DIR}/line_edit_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_enter_tab SOURCES ${ZVX_TEST_DIR}/enter_tab_test.cpp LIBS zv_core DISPLAY)
# The real GTK clipboard of a display of its own, read and served by xclip.
zvx_add_test(test_view_clipboard_cmds SOURCES ${ZVX_TEST_DIR}/clipboard_cmds_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
# The real program driven by keys through XTest.
zvx_add_test(test_view_lines_program SOURCES ${ZVX_TEST_DIR}/lines_program_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
add_dependencies(test_view_lines_program zvx)
