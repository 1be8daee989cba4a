# Folding on real panes over real working files: toggling a fold at the caret
# and from the fold column, folds ending beyond the loaded text, collapse all,
# expand all, hiding lines by hand and the ranges kept with the file's state;
# the fold column is clicked through XTest on a display of its own.
zvx_add_test(test_view_folding SOURCES ${ZVX_TEST_DIR}/folding_test.cpp LIBS zv_core DISPLAY OWN_DISPLAY)
