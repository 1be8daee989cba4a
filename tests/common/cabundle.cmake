zvx_add_test(test_common_cabundle SOURCES ${ZVX_TEST_DIR}/cabundle_test.cpp LIBS zv_common)
