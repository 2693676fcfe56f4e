#!/usr/bin/env bash
# Configures and builds into build/ (or $ZQ_BUILD_DIR). ZQ_BUILD_TESTS and ZQ_BUILD_BENCH
# (ON or OFF, default ON) choose whether the tests and benchmarks are configured; ZQ_JOBS sets
# the number of parallel compile jobs (default: every processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZQ_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ZQ_BUILD_TYPE:-RelWithDebInfo}" \
  -DZQ_BUILD_TESTS="${ZQ_BUILD_TESTS:-ON}" -DZQ_BUILD_BENCH="${ZQ_BUILD_BENCH:-ON}" >/dev/null
cmake --build "$build" --parallel "${ZQ_JOBS:-$(nproc)}" "$@"
