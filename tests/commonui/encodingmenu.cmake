zvx_add_test(test_commonui_encodingmenu SOURCES ${ZVX_TEST_DIR}/encodingmenu_test.cpp LIBS zv_commonui DISPLAY)
