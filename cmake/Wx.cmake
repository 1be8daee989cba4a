# Imported targets for the wxWidgets libraries, from wx-config:
#   wx::base (no display), wx::core (GUI), wx::net (sockets and IPC),
#   wx::xml, wx::aui (docking), wx::all (every library the program uses)
find_program(WX_CONFIG NAMES wx-config wx-config-gtk3 REQUIRED)

function(zvx_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs}
                  OUTPUT_VARIABLE _cflags OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "wx-config --cxxflags ${libs} failed")
  endif()
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs}
                  OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_cflags UNIX_COMMAND "${_cflags}")
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  set(_incs "")
  set(_defs "")
  set(_opts "")
  foreach(f IN LISTS _cflags)
    if(f MATCHES "^-I(.*)")
      list(APPEND _incs "${CMAKE_MATCH_1}")
    elseif(f STREQUAL "-DwxUSE_GUI=0")
      # Dropped so that a program may link headless and GUI libraries
      # together; headless code simply includes no GUI headers.
    elseif(f MATCHES "^-D(.*)")
      list(APPEND _defs "${CMAKE_MATCH_1}")
    else()
      list(APPEND _opts "${f}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_incs}"
    INTERFACE_COMPILE_DEFINITIONS "${_defs}"
    INTERFACE_COMPILE_OPTIONS "${_opts}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

zvx_wx_target(wx::base "base")
zvx_wx_target(wx::core "core,base")
zvx_wx_target(wx::net "net,base")
zvx_wx_target(wx::xml "xml,base")
zvx_wx_target(wx::aui "aui,core,base")
zvx_wx_target(wx::all "webview,aui,html,xml,xrc,adv,net,propgrid,core,base")
