zvx_add_test(test_view_paneops SOURCES ${ZVX_TEST_DIR}/paneops_test.cpp LIBS zv_core DISPLAY)
