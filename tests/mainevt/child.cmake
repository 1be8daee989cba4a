# The document windows are tabs of the toolkit's docking notebook, so the
# editing core links the toolkit's docking library (wx::all holds it).
target_link_libraries(zv_core PUBLIC wx::all)
zvx_add_test(test_mainevt_child SOURCES ${ZVX_TEST_DIR}/child_test.cpp LIBS zv_core DISPLAY)
