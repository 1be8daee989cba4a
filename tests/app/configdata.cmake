zvx_add_test(test_app_configdata SOURCES ${ZVX_TEST_DIR}/configdata_test.cpp LIBS zv_core DISPLAY)
