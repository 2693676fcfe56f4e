# Pair throughput of R gstat's variogram() on the samples the pair accumulation benchmark reads
# (samples_N.txt of bench/bench_data.h): 30 classes of width 1414 / 30 up to 1414, once
# isotropic and once for the directions 0, 45, 90 and 135 with a 22.5 degree tolerance (the
# work one pass of bench_semivariance_bench does). gstat runs on one core.
#   Rscript bench/semivariance_gstat.R DATA_FOLDER [N ...]   (default 2000 20000)
# Prints "RESULT key value" lines for bench/run_benchmarks.py: pairs per second of the whole
# pass, and the semivariance of isotropic class 5 (to check that both sides agree).
suppressPackageStartupMessages({
  library(sp)
  library(gstat)
})
args <- commandArgs(trailingOnly = TRUE)
folder <- args[1]
ns <- if (length(args) > 1) as.integer(args[-1]) else c(2000L, 20000L)
for (n in ns) {
  d <- read.delim(file.path(folder, sprintf("samples_%d.txt", n)))
  coordinates(d) <- ~x + y
  width <- 1414 / 30
  pairs <- n * (n - 1) / 2
  t <- system.time({
    iso <- variogram(z ~ 1, d, cutoff = 1414, width = width)
    dirs <- variogram(z ~ 1, d, cutoff = 1414, width = width, alpha = c(0, 45, 90, 135), tol.hor = 22.5)
  })[["elapsed"]]
  cat(sprintf("RESULT gstat_variogram_%d_pairs_per_s %.6g\n", n, pairs / t))
  cat(sprintf("RESULT gstat_variogram_%d_gamma_5 %.10g\n", n, iso$gamma[iso$dist > 4 * width & iso$dist <= 5 * width][1]))
}
