zvx_add_test(test_commonui_textdraw SOURCES ${ZVX_TEST_DIR}/zvTextDraw_test.cpp LIBS zv_commonui DISPLAY)
