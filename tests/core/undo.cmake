zvx_add_test(test_core_undo SOURCES ${ZVX_TEST_DIR}/undo_test.cpp LIBS zv_core)
