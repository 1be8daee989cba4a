zvx_add_test(test_app_ipc SOURCES ${ZVX_TEST_DIR}/ipc_test.cpp LIBS zv_core wx::all)
zvx_add_test(test_app_ipc_process SOURCES ${ZVX_TEST_DIR}/ipc_process_test.cpp LIBS zv_common DISPLAY)
