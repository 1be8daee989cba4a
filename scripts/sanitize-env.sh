# Sourced by scripts/fuzz and scripts/test (run from the repository root):
# the sanitizer tree build-sanitize/ and the sanitizers' run-time options.

# Configures build-sanitize once: clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer and libFuzzer's coverage in every library (ZVX_SANITIZE). -O1
# keeps the instrumented build quick to compile and still fast to run.
zvx_sanitize_configure() {
  if [ ! -f build-sanitize/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
      -DZVX_SANITIZE=ON
  fi
}

# Leaks and undefined behaviour fail the run with a symbolized stack. Findings
# inside the libraries the program cannot avoid are listed, each with its
# reason, in tests/sanitizer-suppressions/.
zvx_sanitize_env() {
  local supp="$PWD/tests/sanitizer-suppressions"
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  if [ -f "$supp/ubsan.supp" ]; then
    UBSAN_OPTIONS="$UBSAN_OPTIONS:suppressions=$supp/ubsan.supp"
  fi
  if [ -f "$supp/lsan.supp" ]; then
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  fi
  if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
  fi
}
