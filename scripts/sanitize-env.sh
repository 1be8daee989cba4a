# Sourced by scripts/fuzz and scripts/test (run from the repository root):
# the sanitizer tree build-sanitize/ and the sanitizers' run-time options.

# Configures build-sanitize (again when its flags differ from these): clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage in
# every library (ZVX_SANITIZE). -O1 and line tables only keep the
# instrumented build quick to compile and link; stacks still name files and
# lines.
ZVX_SANITIZE_FLAGS="-O1 -gline-tables-only -DNDEBUG"
zvx_sanitize_configure() {
  if [ ! -f build-sanitize/build.ninja ] || ! grep -qxF \
       "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=$ZVX_SANITIZE_FLAGS" build-sanitize/CMakeCache.txt; then
    CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="$ZVX_SANITIZE_FLAGS" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$ZVX_SANITIZE_FLAGS" \
      -DZVX_SANITIZE=ON
  fi
}

# Configures if needed and builds the targets, one build of the tree at a
# time (scripts/fuzz and scripts/test --sanitize may run side by side).
zvx_sanitize_build() {
  (
    flock 9
    zvx_sanitize_configure
    cmake --build build-sanitize --target "$@"
  ) 9>/tmp/zvx-build-sanitize.lock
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
