# zvx_add_library(<name> [GUI] [DEPS ...] [EXCLUDE file.cpp ...])
# One static library per source folder, from every .cpp in it. Libraries
# without GUI link wx::base only, so their tests run without a display.
function(zvx_add_library name)
  cmake_parse_arguments(A "GUI" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(NOT _srcs)
    # folder not populated yet: an empty library keeps the links valid
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// no sources yet\n")
    set(_srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(A_GUI)
    target_link_libraries(${name} PUBLIC wx::core)
    set(_pch ${PROJECT_SOURCE_DIR}/src/pch_gui.h)
  else()
    target_link_libraries(${name} PUBLIC wx::base)
    set(_pch ${PROJECT_SOURCE_DIR}/src/pch_base.h)
  endif()
  if(ZVX_PCH_AS_INCLUDE)
    # A precompiled header differs in every checkout, which ccache cannot
    # share; the same header included as text can be.
    target_compile_options(${name} PRIVATE "SHELL:-include ${_pch}")
  else()
    target_precompile_headers(${name} PRIVATE ${_pch})
  endif()
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(ZVX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# Every test program that needs no display: the sanitizer tree builds just
# these (cmake --build build-sanitize --target headless-tests) and runs them
# with ctest -L headless. The shared data is staged for the tests that read it.
add_custom_target(headless-tests)
add_dependencies(headless-tests zvx_data)

# zvx_add_test(<name> SOURCES ... LIBS ... [DISPLAY [OWN_DISPLAY]] [LABELS ...])
# A GoogleTest program run by CTest through tests/run-test, which gives it a
# fresh HOME, TMPDIR and settings folder, and a display under Xvfb when asked.
# A test without DISPLAY is labelled headless. OWN_DISPLAY gives a test that
# sends keys through the display server an Xvfb of its own: on the shared one
# a window another test shows at the same time takes the keyboard focus.
function(zvx_add_test name)
  cmake_parse_arguments(A "DISPLAY;OWN_DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # Test code needs no more than -O1 (the libraries it tests keep their own
  # level): GoogleTest's macros compile in half the time.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)
  if(A_DISPLAY)
    target_link_libraries(${name} PRIVATE ${A_LIBS} zvtest_gui)
    set(_disp "--display")
    if(A_OWN_DISPLAY)
      set(_disp "--own-display")
    endif()
  else()
    target_link_libraries(${name} PRIVATE ${A_LIBS} zvtest_base)
    set(_disp "")
    list(APPEND A_LABELS headless)
    add_dependencies(headless-tests ${name})
  endif()
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/run-test ${_disp} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ZVXROOT=${CMAKE_BINARY_DIR};ZVX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    LABELS "${A_LABELS}" TIMEOUT 600)
endfunction()
