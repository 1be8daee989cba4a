# Brace matching through a view over real working files, partners megabytes
# beyond the loaded text included.
zvx_add_test(test_view_braces SOURCES ${ZVX_TEST_DIR}/braces_test.cpp LIBS zv_core DISPLAY)
# The gutter and the ruler of a shown pane, read back from the screen.
zvx_add_test(test_view_gutter SOURCES ${ZVX_TEST_DIR}/gutter_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
