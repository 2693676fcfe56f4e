# Pair throughput of gstat's variogram() on the same kind of points as
# bench/semivariance_bench.cpp: N uniform points on [0, 1000]^2 with z a linear trend plus
# noise, 30 classes of width 1414 / 30, once isotropic and once for each of the directions
# 0, 45, 90 and 135 with a 22.5 degree tolerance (five calls: the work one pass of ours does).
# Run: Rscript bench/semivariance_gstat.R [N ...]   (default 2000 20000)
suppressPackageStartupMessages({
  library(sp)
  library(gstat)
})
args <- commandArgs(trailingOnly = TRUE)
ns <- if (length(args)) as.integer(args) else c(2000L, 20000L)
set.seed(20240501)
for (n in ns) {
  d <- data.frame(x = runif(n, 0, 1000), y = runif(n, 0, 1000))
  d$z <- 0.01 * d$x + rnorm(n)
  coordinates(d) <- ~x + y
  width <- 1414 / 30
  pairs <- n * (n - 1) / 2
  iso <- system.time(variogram(z ~ 1, d, cutoff = 1414, width = width))[["elapsed"]]
  dirs <- system.time(for (a in c(0, 45, 90, 135))
    variogram(z ~ 1, d, cutoff = 1414, width = width, alpha = a, tol.hor = 22.5))[["elapsed"]]
  cat(sprintf(paste0("gstat N=%d: isotropic %.3f s (%.1f M pairs/s), four directions %.3f s; ",
                     "isotropic + four directions %.3f s = %.1f M pairs/s of one pass\n"),
              n, iso, pairs / iso / 1e6, dirs, iso + dirs, pairs / (iso + dirs) / 1e6))
}
