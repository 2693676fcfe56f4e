#!/usr/bin/env bash
# Builds the program and every test in a Debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer (ZQ_SANITIZE) and runs the whole test suite in it. Not part of CI
# (it takes long); run it before a release or after work on memory-handling code:
#
#   scripts/test_sanitized.sh [CTEST-ARGUMENTS...]      e.g. -L core, -R SheetSave
#
# Build folder: $ZQ_SANITIZE_DIR (default build/sanitize); $ZQ_JOBS (default 3) jobs. The fuzz
# tests are left out: they have their own sanitized build (scripts/fuzz.sh). Any report of a
# sanitizer fails the test that caused it. Leaks inside the system's libraries are listed in
# scripts/lsan_suppressions.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZQ_SANITIZE_DIR:-$root/build/sanitize}"
jobs="${ZQ_JOBS:-3}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan_suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$jobs" --timeout 1800 -LE fuzz -E converter_fuzz "$@"
