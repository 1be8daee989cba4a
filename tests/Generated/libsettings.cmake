zvx_add_test(test_generated_libsettings SOURCES ${ZVX_TEST_DIR}/libsettings_test.cpp LIBS zv_generated)
