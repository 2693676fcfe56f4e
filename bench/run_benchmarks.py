#!/usr/bin/env python3
"""Runs each benchmark and its reference in one go and prints the ratios.

Writes the sample files (make_bench_data), runs the Google Benchmark programs of a Release
build and the R gstat reference scripts on the same files, and prints one table: our figure,
the reference's, their ratio, the target, and whether the two sides' results agree (the mean
estimate, the semivariance of a class). One-thread cases and the references run pinned to one
core; "all cores" cases run on every core the process may use. With --baseline, the same
benchmarks of another build (an earlier commit, say) are run too and set beside ours, so a
change that loses ground shows at once.

    python3 bench/run_benchmarks.py [--build build-rel] [--baseline DIR] [--core N]
                                    [--large] [--no-reference]

Times are wall-clock: on a busy machine they vary from run to run (and threads compete with
whatever else runs), so compare figures taken in one run of this script.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# (program, filter, single core?) of every benchmark the table reads.
RUNS = [
    ("bench_semivariance_bench", r"BM_PairAccumulation/.*/1/", True),
    ("bench_semivariance_bench", r"BM_PairAccumulation/.*/0/", False),
    ("bench_semivariance_bench", r"BM_PairThreadScaling", False),
    ("bench_kriging_bench", r"BM_OrdinaryKrigingGrid/.*/1/|BM_CrossValidation2000/1/", True),
    ("bench_kriging_bench", r"BM_OrdinaryKrigingGrid/.*/0/|BM_CrossValidation2000/0/", False),
    ("bench_kriging_bench", r"BM_KrigingThreadScaling", False),
    ("bench_interpolation_engines_bench", r"BM_Idw/.*/1/|BM_Simulation|BM_Cokriging", True),
    ("bench_interpolation_engines_bench", r"BM_Idw/.*/0/", False),
    ("bench_text_import_bench", r"BM_ImportTabSeparated", True),
    ("bench_text_import_bench", r"BM_ImportFreeFormat", True),
]
LARGE = [
    ("bench_semivariance_bench", r"BM_PairAccumulationLarge/.*/1/", True),
    ("bench_semivariance_bench", r"BM_PairAccumulationLarge/.*/0/", False),
    ("bench_kriging_bench", r"BM_OrdinaryKrigingGrid1000/.*/1/", True),
    ("bench_kriging_bench", r"BM_OrdinaryKrigingGrid1000/.*/0/", False),
]

# R scripts: (script, extra arguments).
REFERENCES = [
    ("semivariance_gstat.R", []),
    ("kriging_gstat.R", []),
    ("idw_gstat.R", []),
    ("simulation_gstat.R", []),
    ("text_import_read_delim.R", []),
]

# Table rows: (label, benchmark name, counter, unit scale, unit, reference key, target text,
# check counter, reference check key).
ROWS = [
    ("pair loop, 2,000 samples, 1 core", "BM_PairAccumulation/2000/1/real_time", "pairs_per_s", 1e6, "M pairs/s",
     "gstat_variogram_2000_pairs_per_s", ">= 100", "gamma_5", "gstat_variogram_2000_gamma_5"),
    ("pair loop, 20,000 samples, 1 core", "BM_PairAccumulation/20000/1/real_time", "pairs_per_s", 1e6, "M pairs/s",
     "gstat_variogram_20000_pairs_per_s", ">= 100", "gamma_5", "gstat_variogram_20000_gamma_5"),
    ("pair loop, 2,000 samples, all cores", "BM_PairAccumulation/2000/0/real_time", "pairs_per_s", 1e6,
     "M pairs/s", "gstat_variogram_2000_pairs_per_s", "", None, None),
    ("pair loop, 20,000 samples, all cores", "BM_PairAccumulation/20000/0/real_time", "pairs_per_s", 1e6,
     "M pairs/s", "gstat_variogram_20000_pairs_per_s", "", None, None),
    ("pair loop, 100,000 samples, 1 core", "BM_PairAccumulationLarge/100000/1/iterations:1/real_time",
     "pairs_per_s", 1e6, "M pairs/s", None, "", None, None),
    ("pair loop, 100,000 samples, all cores", "BM_PairAccumulationLarge/100000/0/iterations:1/real_time",
     "pairs_per_s", 1e6, "M pairs/s", None, "", None, None),
    ("pair loop, 8 threads over 1", "BM_PairThreadScaling/20000/8/real_time", "x_1_thread", 1, "x", None,
     ">= 6 (idle)", None, None),
    ("pair loop, 8 threads over 1, from CPU time", "BM_PairThreadScaling/20000/8/real_time", "x_1_thread_if_idle",
     1, "x", None, ">= 6", None, None),
    ("OK 2,000 samples, nmax 16, 200^2, 1 core", "BM_OrdinaryKrigingGrid/2000/200/16/1/real_time", "nodes/s", 1e3,
     "k nodes/s", "gstat_krige_2000_200_16_nodes_per_s", "", "mean", "gstat_krige_2000_200_16_mean"),
    ("OK 2,000 samples, nmax 32, 200^2, 1 core", "BM_OrdinaryKrigingGrid/2000/200/32/1/real_time", "nodes/s", 1e3,
     "k nodes/s", "gstat_krige_2000_200_32_nodes_per_s", ">= 300", "mean", "gstat_krige_2000_200_32_mean"),
    ("OK 20,000 samples, nmax 16, 200^2, 1 core", "BM_OrdinaryKrigingGrid/20000/200/16/1/real_time", "nodes/s",
     1e3, "k nodes/s", "gstat_krige_20000_200_16_nodes_per_s", "", "mean", "gstat_krige_20000_200_16_mean"),
    ("OK 20,000 samples, nmax 32, 200^2, 1 core", "BM_OrdinaryKrigingGrid/20000/200/32/1/real_time", "nodes/s",
     1e3, "k nodes/s", "gstat_krige_20000_200_32_nodes_per_s", "", "mean", "gstat_krige_20000_200_32_mean"),
    ("OK 2,000 samples, nmax 32, 200^2, all cores", "BM_OrdinaryKrigingGrid/2000/200/32/0/real_time", "nodes/s",
     1e3, "k nodes/s", "gstat_krige_2000_200_32_nodes_per_s", "", None, None),
    ("OK 2,000, nmax 32, 1000^2, 1 core", "BM_OrdinaryKrigingGrid1000/2000/1000/32/1/iterations:1/real_time",
     "nodes/s", 1e3, "k nodes/s", None, "", None, None),
    ("kriging, 8 threads over 1", "BM_KrigingThreadScaling/2000/200/32/8/real_time", "x_1_thread", 1, "x", None,
     ">= 6 (idle)", None, None),
    ("kriging, 8 threads over 1, from CPU time", "BM_KrigingThreadScaling/2000/200/32/8/real_time",
     "x_1_thread_if_idle", 1, "x", None, ">= 6", None, None),
    ("leave-one-out, 2,000 samples, nmax 32, 1 core", "BM_CrossValidation2000/1/real_time", "samples/s", 1e3,
     "k samples/s", "gstat_krige_cv_2000_32_samples_per_s", "", "mean", "gstat_krige_cv_2000_32_mean"),
    ("IDW 20,000 samples, nmax 32, 200^2, 1 core", "BM_Idw/200/1/real_time", "nodes/s", 1e3, "k nodes/s",
     "gstat_idw_200_nodes_per_s", "", "mean", "gstat_idw_200_mean"),
    ("IDW 20,000 samples, nmax 32, 1000^2, 1 core", "BM_Idw/1000/1/real_time", "nodes/s", 1e3, "k nodes/s", None,
     "", None, None),
    ("IDW 20,000 samples, nmax 32, 1000^2, all cores", "BM_Idw/1000/0/real_time", "nodes/s", 1e3, "k nodes/s",
     None, "", None, None),
    ("SGS 2,000 data, 32 nodes, 200^2, 1 core", "BM_Simulation/32/real_time", "nodes/s", 1e3, "k nodes/s",
     "gstat_sgs_2000_200_32_nodes_per_s", "", None, None),
    ("SGS 2,000 data, 44 nodes, 200^2, 1 core", "BM_Simulation/44/real_time", "nodes/s", 1e3, "k nodes/s", None,
     "", None, None),
    ("ordinary cokriging, 200^2, 1 core", "BM_Cokriging/real_time", "nodes/s", 1e3, "k nodes/s", None, "", None,
     None),
    ("text import 10^6 x 4, tab", "BM_ImportTabSeparated/iterations:2", "records_per_s", 1e3, "k records/s",
     "R_read_table_tab_records_per_s", "", None, None),
    ("text import 10^6 x 4, blank", "BM_ImportFreeFormat/iterations:2", "records_per_s", 1e3, "k records/s",
     "R_read_table_blank_records_per_s", "", None, None),
]


def run_child(cmd, core=None):
    """Runs cmd (pinned to `core` when given); returns its output."""
    if core is not None:
        cmd = ["taskset", "-c", str(core)] + cmd
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    out, err = proc.communicate()
    if proc.returncode != 0:
        sys.stderr.write(err)
        raise RuntimeError("failed: " + " ".join(cmd))
    return out


def Plain(name):
    """A benchmark's name without the timing suffix (builds may time a case differently)."""
    return re.sub(r"/(real_time|process_time)$", "", name)


def run_benchmarks(build, runs, core):
    """name -> result dict of every benchmark of `runs` in the build; also the peak memory
    of each program run, name -> MB."""
    results, peaks = {}, {}
    for program, pattern, single in runs:
        path = os.path.join(build, "bench", program)
        if not os.path.exists(path):
            print(f"(no {path}: skipped)")
            continue
        with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
            out_file = f.name
        cmd = [path, "--benchmark_filter=" + pattern, "--benchmark_out=" + out_file, "--benchmark_out_format=json"]
        if single:
            cmd = ["taskset", "-c", str(core)] + cmd
        with tempfile.TemporaryFile(mode="w+") as err:
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err)
            # wait4 gives the peak memory of this program alone.
            _, status, usage = os.wait4(proc.pid, 0)
            proc.returncode = os.waitstatus_to_exitcode(status)
            if proc.returncode != 0:
                err.seek(0)
                sys.stderr.write(err.read())
                raise RuntimeError("failed: " + " ".join(cmd))
        with open(out_file) as f:
            text = f.read()
        os.unlink(out_file)
        if not text.strip():
            continue  # no benchmark of this build matches the filter
        data = json.loads(text)
        for b in data["benchmarks"]:
            results[Plain(b["name"])] = b
            peaks[Plain(b["name"])] = usage.ru_maxrss / 1024.0
            if "error_message" in b:
                print(f"ERROR {b['name']}: {b['error_message']}")
    return results, peaks


def run_references(data_folder, core, large):
    refs = {}
    for script, extra in REFERENCES:
        args = ["Rscript", os.path.join(HERE, script), data_folder] + extra
        if large and script in ("kriging_gstat.R", "idw_gstat.R"):
            args.append("large")
        try:
            out = run_child(args, core)
        except (RuntimeError, FileNotFoundError) as e:
            print(f"(reference {script} not run: {e})")
            continue
        for line in out.splitlines():
            m = re.match(r"RESULT (\S+) (\S+)", line)
            if m:
                refs[m.group(1)] = float(m.group(2))
    return refs


def default_core():
    cores = sorted(os.sched_getaffinity(0))
    return cores[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build-rel", help="build folder of a Release build")
    parser.add_argument("--baseline", help="build folder of another build to set beside this one")
    parser.add_argument("--core", type=int, default=None, help="core for one-thread runs and references")
    parser.add_argument("--large", action="store_true", help="also the 100,000-sample and 1000^2 cases")
    parser.add_argument("--no-reference", action="store_true", help="skip the R scripts")
    args = parser.parse_args()
    core = default_core() if args.core is None else args.core

    data_folder = run_child([os.path.join(args.build, "bench", "make_bench_data")]).strip()
    os.environ["ZQ_BENCH_DATA"] = data_folder
    print(f"sample files: {data_folder}; one-thread runs and references on core {core}; "
          f"{len(os.sched_getaffinity(0))} cores for 'all cores'; load average {os.getloadavg()[0]:.1f}")

    runs = RUNS + (LARGE if args.large else [])
    ours, peaks = run_benchmarks(args.build, runs, core)
    base, base_peaks = run_benchmarks(args.baseline, runs, core) if args.baseline else ({}, {})
    refs = {} if args.no_reference else run_references(data_folder, core, args.large)

    def value(results, name, counter, scale):
        b = results.get(Plain(name))
        if not b or counter not in b:
            return None
        return b[counter] / scale

    header = f"{'benchmark':48s} {'ours':>10s} {'reference':>10s} {'ratio':>7s} {'target':>12s}"
    if args.baseline:
        header += f" {'baseline':>10s} {'x base':>7s}"
    header += "  unit / agreement"
    print()
    print(header)
    print("-" * len(header))
    for label, name, counter, scale, unit, ref_key, target, check, ref_check in ROWS:
        mine = value(ours, name, counter, scale)
        if mine is None:
            continue
        ref = refs.get(ref_key) / scale if ref_key and ref_key in refs else None
        ratio = f"{mine / ref:7.2f}" if ref else f"{'':7s}"
        shown = f"{ref:10.3f}" if ref is not None else f"{'':10s}"
        line = f"{label:48s} {mine:10.3f} {shown} {ratio} {target:>12s}"
        if args.baseline:
            b = value(base, name, counter, scale)
            line += f" {b:10.3f} {mine / b:7.2f}" if b else f" {'':10s} {'':7s}"
        note = unit
        if check and ref_check in refs and check in ours.get(Plain(name), {}):
            a, r = ours[Plain(name)][check], refs[ref_check]
            note += "; results agree" if abs(a - r) <= 1e-6 * max(1.0, abs(r)) else f"; results DIFFER ({a} vs {r})"
        line += "  " + note
        print(line)
    for name in ("BM_ImportTabSeparated/iterations:2", "BM_ImportFreeFormat/iterations:2"):
        if name in peaks:
            line = f"peak memory of the import program ({name.split('/')[0][9:]}): {peaks[name]:.0f} MB (target <= 120)"
            if name in base_peaks:
                line += f", baseline {base_peaks[name]:.0f} MB"
            print(line)


if __name__ == "__main__":
    main()
