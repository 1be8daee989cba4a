# The view's document commands, document map menu, pane notifications,
# incremental search and Find Tag, on documents in a real main frame and on
# views of their own.
zvx_add_test(test_view_doccmds SOURCES ${ZVX_TEST_DIR}/doccmds_test.cpp LIBS zv_core wx::all DISPLAY)
zvx_add_test(test_view_findtag SOURCES ${ZVX_TEST_DIR}/findtag_test.cpp LIBS zv_core DISPLAY)
# Real keys through a display of its own.
zvx_add_test(test_view_incsearch_keys SOURCES ${ZVX_TEST_DIR}/incsearch_keys_test.cpp LIBS zv_core wx::all DISPLAY OWN_DISPLAY)
