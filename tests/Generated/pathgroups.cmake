zvx_add_test(test_generated_pathgroups SOURCES ${ZVX_TEST_DIR}/pathgroups_test.cpp LIBS zv_generated)
