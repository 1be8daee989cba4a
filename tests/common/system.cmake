zvx_add_test(test_common_system SOURCES ${ZVX_TEST_DIR}/system_test.cpp LIBS zv_common)
