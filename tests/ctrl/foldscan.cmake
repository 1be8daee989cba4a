zvx_add_test(test_ctrl_fold_scan SOURCES ${ZVX_TEST_DIR}/fold_scan_test.cpp LIBS zv_core)
