# Fuzz targets of the settings files: the repair and the toolkit's INI class
# with the per-file groups, and the program's own INI layer.
zvx_add_fuzzer(fuzz_settings_ini SOURCES ${ZVX_FUZZ_DIR}/settings_ini_fuzz.cpp LIBS zv_generated)
zvx_add_fuzzer(fuzz_inifile SOURCES ${ZVX_FUZZ_DIR}/inifile_fuzz.cpp LIBS zv_common)
