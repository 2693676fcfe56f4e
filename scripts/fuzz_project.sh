#!/usr/bin/env bash
# Fuzzes the project file reader with libFuzzer for a bounded time.
#
#   scripts/fuzz_project.sh [SECONDS] [WORK-FOLDER]
#
# Builds the fuzz target with clang++ (-fsanitize=fuzzer,address,undefined), seeds it with
# projects of every section (tests/project_fuzz/make_seeds.cpp) and with the committed
# reproducers of findings (tests/data/fuzz/project_file), which every run replays first, and
# runs it for SECONDS (default 60). Exits 0 when nothing was found, non-zero (1 for a finding,
# 70 for a timeout) with the failing input left in WORK-FOLDER, and 77 when clang++ or
# libFuzzer is not available (ctest reports that as skipped).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
secs="${1:-60}"
work="${2:-$root/build/fuzz_project}"
cxx="${ZQ_FUZZ_CXX:-$(command -v clang++ || true)}"
if [[ -z "$cxx" ]]; then
  echo "clang++ not found: fuzzing skipped"
  exit 77
fi
mkdir -p "$work/corpus" "$work/artifacts" "$work/seeds"
probe="$work/probe.cpp"
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe"
if ! "$cxx" -fsanitize=fuzzer,address "$probe" -o "$work/probe" 2>/dev/null; then
  echo "libFuzzer not available with $cxx: fuzzing skipped"
  exit 77
fi

# The reader and the few core files it stands on (records, sheets, texts, messages), and what
# applies what it read: the graph records' list and the 2-D chart model.
sources=("$root/src/project/parameter_file.cpp" "$root/src/project/older_layouts.cpp"
         "$root/src/graph_settings/graph_background.cpp")
for f in sheet_io sheet sheet_column text_utils analysis_state program_defaults run_files scratch_folder file_names services \
         number_format window_text; do
  sources+=("$root/src/core/$f.cpp")
done
for f in "$root"/src/chart/*.cpp; do
  sources+=("$f")
done
flags=(-std=c++20 -g -O1 -I"$root/src" -I"$root/tests/project")
stale() {
  [[ ! -x "$1" ]] && return 0
  [[ -n "$(find "$root/src/project" "$root/src/core" "$root/src/chart" "$root/src/graph_settings" \
             "$root/tests/project" "$root/tests/project_fuzz" "$0" -newer "$1" -type f -print -quit)" ]]
}
if stale "$work/fuzz_project_file"; then
  "$cxx" "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "$root/tests/project_fuzz/fuzz_project_file.cpp" "${sources[@]}" -o "$work/fuzz_project_file"
fi
if stale "$work/make_seeds"; then
  "$cxx" "${flags[@]}" "$root/tests/project_fuzz/make_seeds.cpp" "${sources[@]}" -o "$work/make_seeds"
fi
"$work/make_seeds" "$work/seeds"

# The seeds are about 170 KB (the graph records of every chart).
exec "$work/fuzz_project_file" "$work/corpus" "$work/seeds" "$root/tests/data/fuzz/project_file" \
  -max_total_time="$secs" -max_len=200000 -timeout=25 -rss_limit_mb=4096 -error_exitcode=1 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
