# Times R gstat's krige() and krige.cv() on the samples bench_kriging_bench reads
# (samples_N.txt of bench/bench_data.h): ordinary point kriging, spherical model (nugget 0.1,
# partial sill 1, range 150), nmax 16 and 32, the same search radius (maxdist 160 for 2,000
# samples, 50 for 20,000), to the 200 x 200 grid of bench_data.h (0, 5, .., 995) (add "large" for the
# 1,000 x 1,000 grid too), and leave-one-out cross-validation of the 2,000 samples with nmax
# 32. gstat runs on one core.
#   Rscript bench/kriging_gstat.R DATA_FOLDER [large]
# Prints "RESULT key value" lines for bench/run_benchmarks.py: nodes (samples) per second and
# the mean estimate (to check that both sides agree).
suppressMessages({library(sp); library(gstat)})
args <- commandArgs(trailingOnly = TRUE)
folder <- args[1]
samples <- function(n) {
  d <- read.delim(file.path(folder, sprintf("samples_%d.txt", n)))
  coordinates(d) <- ~x + y
  d
}
grid <- function(side) {
  g <- expand.grid(x = seq(0, by = 1000 / side, length.out = side), y = seq(0, by = 1000 / side, length.out = side))
  coordinates(g) <- ~x + y
  g
}
model <- vgm(psill = 1, model = "Sph", range = 150, nugget = 0.1)
radius <- function(n) if (n <= 2000) 160 else 50
sides <- if ("large" %in% args) c(200, 1000) else c(200)
for (side in sides) {
  g <- grid(side)
  for (n in c(2000, 20000)) {
    d <- samples(n)
    for (nmax in c(16, 32)) {
      t <- system.time(k <- krige(z ~ 1, d, g, model = model, nmax = nmax, maxdist = radius(n),
                                  debug.level = 0))[["elapsed"]]
      key <- sprintf("gstat_krige_%d_%d_%d", n, side, nmax)
      cat(sprintf("RESULT %s_nodes_per_s %.6g\n", key, side * side / t))
      cat(sprintf("RESULT %s_mean %.10g\n", key, mean(k$var1.pred, na.rm = TRUE)))
    }
  }
}
d <- samples(2000)
t <- system.time(cv <- krige.cv(z ~ 1, d, model = model, nmax = 32, maxdist = radius(2000),
                                verbose = FALSE))[["elapsed"]]
cat(sprintf("RESULT gstat_krige_cv_2000_32_samples_per_s %.6g\n", 2000 / t))
cat(sprintf("RESULT gstat_krige_cv_2000_32_mean %.10g\n", mean(cv$var1.pred, na.rm = TRUE)))
