zvx_add_test(test_core_lci SOURCES ${ZVX_TEST_DIR}/lci_test.cpp LIBS zv_core)
