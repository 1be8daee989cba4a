# wx::all: the application object's single-instance channel and the menu
# file reader need the toolkit's network and XML libraries.
zvx_add_test(test_main_statusbar SOURCES ${ZVX_TEST_DIR}/statusbar_test.cpp LIBS zv_core wx::all DISPLAY)
