zvx_add_test(test_common_hex SOURCES ${ZVX_TEST_DIR}/hex_test.cpp LIBS zv_common)
