zvx_add_test(test_ctrl_colour_pass SOURCES ${ZVX_TEST_DIR}/colour_pass_test.cpp LIBS zv_core)
zvx_add_test(test_ctrl_colour_cache SOURCES ${ZVX_TEST_DIR}/colour_cache_test.cpp LIBS zv_core DISPLAY)
