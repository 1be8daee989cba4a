zvx_add_test(test_view_paneops SOURCES ${ZVX_TEST_DIR}/paneops_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_panestatus SOURCES ${ZVX_TEST_DIR}/panestatus_test.cpp LIBS zv_core DISPLAY)
# A real main frame: the application object needs the toolkit's network and
# XML libraries (wx::all).
zvx_add_test(test_view_panestatus_frame SOURCES ${ZVX_TEST_DIR}/panestatus_frame_test.cpp LIBS zv_core wx::all DISPLAY)
