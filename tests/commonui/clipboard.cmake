zvx_add_test(test_commonui_clipboard SOURCES ${ZVX_TEST_DIR}/clipboard_test.cpp LIBS zv_commonui DISPLAY)
