zvx_add_test(test_core_doc SOURCES ${ZVX_TEST_DIR}/doc_object_test.cpp ${ZVX_TEST_DIR}/doc_views_test.cpp
             LIBS zv_core)
