zvx_add_test(test_generated_paths SOURCES ${ZVX_TEST_DIR}/paths_test.cpp LIBS zv_generated)
zvx_add_test(test_generated_paths_session SOURCES ${ZVX_TEST_DIR}/paths_session_test.cpp LIBS zv_generated)
