zvx_add_test(test_generated_rows_tools_git SOURCES ${ZVX_TEST_DIR}/rows_tools_git_test.cpp LIBS zv_generated)
