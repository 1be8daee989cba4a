# wx::all: the application object's single-instance channel needs the
# toolkit's network library.
zvx_add_test(test_app_frames SOURCES ${ZVX_TEST_DIR}/frames_test.cpp LIBS zv_core wx::all DISPLAY)
