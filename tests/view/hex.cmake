# Hex mode: the listing format without a window, and panes over real files
# (a large one and a sparse 5 GiB one) with the real clipboard.
zvx_add_test(test_view_hex SOURCES ${ZVX_TEST_DIR}/hex_test.cpp LIBS zv_core DISPLAY)
# The real program driven by keys through XTest.
zvx_add_test(test_view_hex_program SOURCES ${ZVX_TEST_DIR}/hex_program_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
add_dependencies(test_view_hex_program zvx)
