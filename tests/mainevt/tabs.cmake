zvx_add_test(test_mainevt_tabs DISPLAY
             SOURCES ${ZVX_TEST_DIR}/tabs_test.cpp
             LIBS zv_core)
