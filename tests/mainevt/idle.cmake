# The idle tests make a ZvxApp, whose single-instance channel needs the
# toolkit's network library (wx::all).
zvx_add_test(test_mainevt_idle SOURCES ${ZVX_TEST_DIR}/idle_test.cpp LIBS zv_core wx::all DISPLAY)
