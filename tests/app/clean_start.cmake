# The real program's start and end print no toolkit warning: runs the
# program, so it is built first. GTK for reading the screen back.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CLEAN_START_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
zvx_add_test(test_app_clean_start SOURCES ${ZVX_TEST_DIR}/clean_start_test.cpp
             LIBS wx::core PkgConfig::CLEAN_START_GTK3 DISPLAY)
add_dependencies(test_app_clean_start zvx)
