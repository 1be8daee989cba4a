# The scrambler's cipher comes from Crypto++.
pkg_check_modules(ZVT_CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
zvx_add_test(test_common_scrambler SOURCES ${ZVX_TEST_DIR}/scrambler_test.cpp
             LIBS zv_common PkgConfig::ZVT_CRYPTOPP)
