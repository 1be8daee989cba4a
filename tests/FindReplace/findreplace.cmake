zvx_add_test(test_findreplace_options SOURCES ${ZVX_TEST_DIR}/findoptions_test.cpp LIBS zv_findreplace)
zvx_add_test(test_findreplace_regex SOURCES ${ZVX_TEST_DIR}/regex_test.cpp LIBS zv_findreplace)
