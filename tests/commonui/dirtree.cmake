zvx_add_test(test_commonui_dirtree SOURCES ${ZVX_TEST_DIR}/dirtree_test.cpp LIBS zv_commonui zv_threads DISPLAY)
