zvx_add_test(test_common_filesystem SOURCES ${ZVX_TEST_DIR}/filesystem_test.cpp LIBS zv_common)
zvx_add_test(test_common_filewrite SOURCES ${ZVX_TEST_DIR}/filewrite_test.cpp LIBS zv_common)
zvx_add_test(test_common_fileread SOURCES ${ZVX_TEST_DIR}/fileread_test.cpp LIBS zv_common)
