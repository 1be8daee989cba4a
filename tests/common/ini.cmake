zvx_add_test(test_common_ini SOURCES ${ZVX_TEST_DIR}/ini_test.cpp LIBS zv_common)
