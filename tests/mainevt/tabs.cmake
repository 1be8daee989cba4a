# The document tab notebook uses the docking library, which the core library
# does not link yet: add it here so that every program linking zv_core gets it.
if(NOT TARGET wx::aui)
  zvx_wx_target(wx::aui "aui,core,base")
endif()
target_link_libraries(zv_core PUBLIC wx::aui)

zvx_add_test(test_mainevt_tabs DISPLAY
             SOURCES ${ZVX_TEST_DIR}/tabs_test.cpp
             LIBS zv_core)
