zvx_add_test(test_common_hex SOURCES ${ZVX_TEST_DIR}/hex_test.cpp ${ZVX_TEST_DIR}/utf8text_test.cpp LIBS zv_common)
