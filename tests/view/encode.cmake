# The HTML, URL, entity, protector, Base64 and GUID commands and the checks
# for outside changes, on documents opened in a real main frame.
zvx_add_test(test_view_encode SOURCES ${ZVX_TEST_DIR}/encode_test.cpp LIBS zv_core wx::all DISPLAY)
zvx_add_test(test_view_outside_changes SOURCES ${ZVX_TEST_DIR}/outside_changes_test.cpp LIBS zv_core wx::all DISPLAY)
