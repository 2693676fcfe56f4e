#!/usr/bin/env bash
# Fuzzes the legacy converter's readers with libFuzzer for a bounded time.
#
#   scripts/fuzz_zqread.sh [SECONDS] [WORK-FOLDER]
#
# Builds the fuzz target with clang++ (-fsanitize=fuzzer,address,undefined), seeds it
# with legacy files of every layout and runs it for SECONDS (default 60). Exits 0 when
# nothing was found, non-zero (1 for a finding, 70 for a timeout) with the crashing input
# left in WORK-FOLDER, and 77 when clang++ or libFuzzer is not available (ctest reports that
# as skipped).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
secs="${1:-60}"
work="${2:-$root/build/fuzz_zqread}"
cxx="${ZQ_FUZZ_CXX:-$(command -v clang++ || true)}"
if [[ -z "$cxx" ]]; then
  echo "clang++ not found: fuzzing skipped"
  exit 77
fi
mkdir -p "$work/corpus" "$work/artifacts"
probe="$work/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer,address "$probe" -o "$work/probe" 2>/dev/null; then
  echo "libFuzzer not available with $cxx: fuzzing skipped"
  exit 77
fi

sources=()
for f in "$root"/src/converter/*.cpp; do
  [[ "$(basename "$f")" == main.cpp ]] || sources+=("$f")
done
sources+=("$root/src/core/atomic_file.cpp")
flags=(-std=c++20 -g -O1 -I"$root/src/converter" -I"$root/src" -I"$root/tests/converter")
# Rebuilt only when a source is newer than the programs.
stale() {
  [[ ! -x "$1" ]] && return 0
  [[ -n "$(find "$root/src/converter" "$root/src/core/atomic_file.cpp" "$root/src/core/atomic_file.h" \
             "$root/tests/converter" "$0" -newer "$1" -type f -print -quit)" ]]
}
if stale "$work/fuzz_readers"; then
  "$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "$root/tests/converter/fuzz/fuzz_readers.cpp" "${sources[@]}" -o "$work/fuzz_readers"
fi
if stale "$work/make_seeds"; then
  "$cxx" "${flags[@]}" "$root/tests/converter/fuzz/make_seeds.cpp" "${sources[@]}" -o "$work/make_seeds"
fi
"$work/make_seeds" "$work/seeds"

# The largest legacy file of the seeds is about 60 KB (layout 1.2a).
exec "$work/fuzz_readers" "$work/corpus" "$work/seeds" \
  -max_total_time="$secs" -max_len=80000 -timeout=10 -rss_limit_mb=2048 -error_exitcode=1 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
