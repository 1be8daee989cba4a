zvx_add_test(test_commonui_filedialogs SOURCES ${ZVX_TEST_DIR}/filedialogs_test.cpp LIBS zv_commonui DISPLAY)
