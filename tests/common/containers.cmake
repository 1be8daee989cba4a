zvx_add_test(test_common_containers SOURCES ${ZVX_TEST_DIR}/containers_test.cpp LIBS zv_common)
