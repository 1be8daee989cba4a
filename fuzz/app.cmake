# Fuzz targets of the application's own parsers of outside input: wordfiles,
# keystroke texts and key-mapping files, the command line, the request a
# second instance hands over, the display commands of the editing control, and
# the text another program leaves on the clipboard.
zvx_add_fuzzer(fuzz_wordfile SOURCES ${ZVX_FUZZ_DIR}/wordfile_fuzz.cpp LIBS zv_core)
zvx_add_fuzzer(fuzz_keystroke SOURCES ${ZVX_FUZZ_DIR}/keystroke_fuzz.cpp LIBS zv_commands)
zvx_add_fuzzer(fuzz_keymap SOURCES ${ZVX_FUZZ_DIR}/keymap_fuzz.cpp LIBS zv_commands)
zvx_add_fuzzer(fuzz_cmdline SOURCES ${ZVX_FUZZ_DIR}/cmdline_fuzz.cpp LIBS zv_core wx::all)
zvx_add_fuzzer(fuzz_ipc_request SOURCES ${ZVX_FUZZ_DIR}/ipc_request_fuzz.cpp LIBS zv_core wx::all)
zvx_add_fuzzer(fuzz_display_commands SOURCES ${ZVX_FUZZ_DIR}/display_commands_fuzz.cpp LIBS zv_core)
zvx_add_fuzzer(fuzz_clipboard SOURCES ${ZVX_FUZZ_DIR}/clipboard_fuzz.cpp LIBS zv_core)
