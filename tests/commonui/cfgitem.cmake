zvx_add_test(test_commonui_cfgitem SOURCES ${ZVX_TEST_DIR}/cfgitem_test.cpp LIBS zv_commonui)
