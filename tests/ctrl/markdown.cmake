zvx_add_test(test_ctrl_markdown_state SOURCES ${ZVX_TEST_DIR}/markdown_state_test.cpp LIBS zv_core)
# A markdown fixture painted in a real pane, with a screenshot.
zvx_add_test(test_ctrl_markdown_pane SOURCES ${ZVX_TEST_DIR}/markdown_pane_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
