zvx_add_test(test_commonui_colourdraw SOURCES ${ZVX_TEST_DIR}/colourdraw_test.cpp LIBS zv_commonui DISPLAY)
