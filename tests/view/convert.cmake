zvx_add_test(test_view_convert_rules SOURCES ${ZVX_TEST_DIR}/convert_rules_test.cpp LIBS zv_core)
zvx_add_test(test_view_convert SOURCES ${ZVX_TEST_DIR}/convert_test.cpp LIBS zv_core DISPLAY)
# The table conversions' rules without a display, and the conversions, the
# scan and the XML node operations through a view on a real working file.
zvx_add_test(test_view_colconvert_rules SOURCES ${ZVX_TEST_DIR}/colconvert_rules_test.cpp LIBS zv_core)
zvx_add_test(test_view_colconvert SOURCES ${ZVX_TEST_DIR}/colconvert_test.cpp LIBS zv_core DISPLAY)
zvx_add_test(test_view_xmlnodes SOURCES ${ZVX_TEST_DIR}/xmlnodes_test.cpp LIBS zv_core DISPLAY)
