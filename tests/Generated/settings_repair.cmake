zvx_add_test(test_generated_settings_repair SOURCES ${ZVX_TEST_DIR}/settings_repair_test.cpp LIBS zv_generated)
