zvx_add_test(test_common_programlocate SOURCES ${ZVX_TEST_DIR}/programlocate_test.cpp LIBS zv_common)
