zvx_add_test(test_common_userfolders SOURCES ${ZVX_TEST_DIR}/userfolders_test.cpp LIBS zv_common)
