zvx_add_test(test_common_itemtree SOURCES ${ZVX_TEST_DIR}/itemtree_test.cpp LIBS zv_common)
