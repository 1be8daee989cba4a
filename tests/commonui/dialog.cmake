zvx_add_test(test_commonui_dialog SOURCES ${ZVX_TEST_DIR}/dialog_test.cpp LIBS zv_commonui DISPLAY)
