zvx_add_test(test_commonui_rectfill SOURCES ${ZVX_TEST_DIR}/rectfill_test.cpp LIBS zv_commonui DISPLAY)
