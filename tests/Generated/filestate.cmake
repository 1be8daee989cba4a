zvx_add_test(test_generated_filestate SOURCES ${ZVX_TEST_DIR}/filestate_test.cpp LIBS zv_generated)
