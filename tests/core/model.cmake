zvx_add_test(test_core_model SOURCES ${ZVX_TEST_DIR}/model_test.cpp LIBS zv_core)
