#!/usr/bin/env bash
# Fuzzes the readers of files from outside with libFuzzer (the targets of tests/fuzz).
#
#   scripts/fuzz.sh build                   builds the fuzz targets
#   scripts/fuzz.sh run TARGET [SECONDS]    runs one target (default 60 s)
#   scripts/fuzz.sh all [SECONDS]           runs every target in turn
#
# The targets are built with clang (-fsanitize=fuzzer,address,undefined) in a build of their
# own under $ZQ_FUZZ_DIR (default build/fuzz), which also keeps each target's corpus and any
# input that failed (<target>/artifacts). Seeds: tests/data/fuzz/<target>, and for the grid
# files tests/data/interpolation.
#
# Bounds: every input must be read within 64 times its size plus 64 MB of memory
# (tests/fuzz/fuzz_support.h) and within 5 s in the program; the fuzz build runs under the
# sanitizers at a quarter of the program's speed or less, and the tests run beside others,
# so libFuzzer's time limit is 25 s (table files: 60 s, for the time limits of the child
# processes that read them: a listing and two tables at 5 s each, plus the work here).
#
# The libraries of the table files run in child processes: when one of them crashes there,
# libFuzzer's handler in the child writes that input to <target>/artifacts as a "crash-" file,
# while the fuzzer itself goes on. Such files after a run that ended well are the contained
# faults of the libraries, counted at the end of the run.
#
# Exit status: 0 when nothing was found, 77 when clang or libFuzzer is not available (ctest
# reports the fuzz tests as skipped), otherwise the failing run's status: 1 for a finding
# (libFuzzer's own 77 would read as skipped), 70 for a timeout.
# $ZQ_FUZZ_JOBS (default 3) compile jobs. ZQ_FUZZ_FRESH=1 (the tests set it) starts each run
# from the seeds alone, so that a test takes the same time however often it ran before.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${ZQ_FUZZ_DIR:-$root/build/fuzz}"
jobs="${ZQ_FUZZ_JOBS:-3}"
targets=(text_import table_files grid_files saved_worksheet settings number_formats level_files posting_files
  polygon_files interval_files secondary_data conversion_file)

cxx="$(command -v clang++ || true)"
cc="$(command -v clang || true)"
if [[ -z "$cxx" || -z "$cc" ]]; then
  echo "clang not found: fuzzing skipped"
  exit 77
fi
mkdir -p "$work"
# A probe of this run's own: the tests of the targets start side by side, and one writing the
# probe while another compiles it read as libFuzzer missing (the test skipped).
probe="$work/probe.$$"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address "$probe.cpp" -o "$probe" 2>/dev/null; then
  rm -f "$probe" "$probe.cpp"
  echo "libFuzzer not available with $cxx: fuzzing skipped"
  exit 77
fi
rm -f "$probe" "$probe.cpp"

build() {
  # One build at a time: the tests of the targets run in parallel and each asks for it.
  exec 9>"$work/.build.lock"
  flock 9
  if [[ ! -f "$work/build/build.ninja" ]]; then
    CC="$cc" CXX="$cxx" cmake -S "$root" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DZQ_FUZZ=ON -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$work/build" --target zq_fuzz_targets -j "$jobs" >"$work/build.log" 2>&1 || {
    tail -40 "$work/build.log"
    return 1
  }
  flock -u 9
}

run() {
  local target="$1" secs="${2:-60}"
  local dir="$work/$target"
  rm -rf "$dir/artifacts"
  [[ "${ZQ_FUZZ_FRESH:-0}" == 1 ]] && rm -rf "$dir/corpus"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local seeds=()
  for s in "$root/tests/data/fuzz/$target" "$root/tests/data/interpolation"; do
    [[ -d "$s" && ( "$s" == */$target || "$target" == grid_files ) ]] && seeds+=("$s")
  done
  local max_len=65536 timeout=25
  case "$target" in
    table_files) max_len=131072 timeout=60 ;;
    settings | saved_worksheet | level_files) max_len=16384 ;;
    number_formats) max_len=4096 ;;
    # A conversion file holds 2,649 bytes and 24 per sample; the samples' semivariance is
    # calculated, so a few hundred of them.
    conversion_file) max_len=12288 ;;
  esac
  # Leaks are the library's business in the child processes of the table files; in this
  # process LeakSanitizer looks at every input.
  "$work/build/tests/fuzz/fuzz_$target" "$dir/corpus" "${seeds[@]}" \
    -max_total_time="$secs" -timeout="$timeout" -rss_limit_mb=4096 -error_exitcode=1 -max_len="$max_len" \
    -artifact_prefix="$dir/artifacts/" -print_final_stats=1 2>"$dir/last_run.log" || {
    local status=$?
    tail -60 "$dir/last_run.log"
    echo "fuzz_$target failed: the input is in $dir/artifacts/"
    return $status
  }
  grep -E "^#[0-9]+.*DONE" "$dir/last_run.log" || true
  local contained
  contained=$(find "$dir/artifacts" -name 'crash-*' | wc -l)
  if ((contained > 0)); then
    echo "fuzz_$target: $contained inputs crashed a library in its child process (contained; in $dir/artifacts)"
  fi
}

case "${1:-}" in
  build) build ;;
  run)
    [[ -n "${2:-}" ]] || { echo "usage: $0 run TARGET [SECONDS]"; exit 2; }
    build
    run "$2" "${3:-60}"
    ;;
  all)
    build
    for t in "${targets[@]}"; do
      echo "== $t"
      run "$t" "${2:-60}"
    done
    ;;
  *)
    echo "usage: $0 build | run TARGET [SECONDS] | all [SECONDS]"
    exit 2
    ;;
esac
