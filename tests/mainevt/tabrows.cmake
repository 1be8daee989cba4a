zvx_add_test(test_mainevt_tabrows DISPLAY
             SOURCES ${ZVX_TEST_DIR}/tabrows_test.cpp
             LIBS zv_core)
