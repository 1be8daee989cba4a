zvx_add_test(test_mainevt_find DISPLAY
             SOURCES ${ZVX_TEST_DIR}/find_test.cpp
             LIBS zv_core)
