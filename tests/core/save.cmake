zvx_add_test(test_core_save SOURCES ${ZVX_TEST_DIR}/save_test.cpp LIBS zv_core)
