zvx_add_test(test_commonui_controlutils SOURCES ${ZVX_TEST_DIR}/controlutils_test.cpp LIBS zv_commonui zv_threads DISPLAY)
