# Toolbars, tool menus, file-dialog filters and colour entries of a real
# main frame; wx::all for the application object's network and XML needs.
zvx_add_test(test_main_bars SOURCES ${ZVX_TEST_DIR}/bars_test.cpp LIBS zv_core wx::all DISPLAY)
