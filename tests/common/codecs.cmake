# The HTML, URL, Base64 and GUID coders and the date and time patterns,
# headless; Base64 against the system's base64 tool.
zvx_add_test(test_common_codecs SOURCES ${ZVX_TEST_DIR}/codecs_test.cpp ${ZVX_TEST_DIR}/datepatterns_test.cpp LIBS zv_common)
