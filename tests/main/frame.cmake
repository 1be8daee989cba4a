# The frame tests make a ZvxApp, whose single-instance channel needs the
# toolkit's network library (wx::all).
zvx_add_test(test_main_frame SOURCES ${ZVX_TEST_DIR}/frame_test.cpp LIBS zv_core wx::all DISPLAY)
