zvx_add_test(test_ctrl_view_offsets SOURCES ${ZVX_TEST_DIR}/view_offsets_test.cpp LIBS zv_core)
zvx_add_test(test_ctrl_view_panes SOURCES ${ZVX_TEST_DIR}/view_panes_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_ctrl_pane_acceptance SOURCES ${ZVX_TEST_DIR}/pane_acceptance_test.cpp LIBS zv_core DISPLAY)
