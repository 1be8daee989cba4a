zvx_add_test(test_generated_config SOURCES ${ZVX_TEST_DIR}/config_test.cpp LIBS zv_generated)
