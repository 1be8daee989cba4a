zvx_add_test(test_common_safefile SOURCES ${ZVX_TEST_DIR}/safefile_test.cpp LIBS zv_common)
