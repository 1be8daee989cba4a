zvx_add_test(test_common_scrambler SOURCES ${ZVX_TEST_DIR}/scrambler_test.cpp LIBS zv_common)
