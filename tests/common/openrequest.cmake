zvx_add_test(test_common_openrequest SOURCES ${ZVX_TEST_DIR}/openrequest_test.cpp LIBS zv_common)
