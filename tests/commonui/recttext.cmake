zvx_add_test(test_commonui_recttext SOURCES ${ZVX_TEST_DIR}/recttext_test.cpp LIBS zv_commonui)
