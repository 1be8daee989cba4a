zvx_add_test(test_ctrl_markdown_state SOURCES ${ZVX_TEST_DIR}/markdown_state_test.cpp LIBS zv_core)
