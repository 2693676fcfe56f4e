# Times R gstat's idw() on the samples the distance-weighting benchmark reads (samples_20000.txt
# of bench/bench_data.h): idp 2, nmax 32, maxdist 50, to the 200 x 200 grid of bench_data.h (0, 5, .., 995)
# (add "large" for the 1,000 x 1,000 grid too). gstat runs on one core.
#   Rscript bench/idw_gstat.R DATA_FOLDER [large]
# Prints "RESULT key value" lines for bench/run_benchmarks.py: nodes per second and the mean
# estimate.
suppressMessages({library(sp); library(gstat)})
args <- commandArgs(trailingOnly = TRUE)
d <- read.delim(file.path(args[1], "samples_20000.txt"))
coordinates(d) <- ~x + y
sides <- if ("large" %in% args) c(200, 1000) else 200
for (side in sides) {
  g <- expand.grid(x = seq(0, by = 1000 / side, length.out = side), y = seq(0, by = 1000 / side, length.out = side))
  coordinates(g) <- ~x + y
  t <- system.time(k <- idw(z ~ 1, d, g, idp = 2, nmax = 32, maxdist = 50, debug.level = 0))[["elapsed"]]
  cat(sprintf("RESULT gstat_idw_%d_nodes_per_s %.6g\n", side, side^2 / t))
  cat(sprintf("RESULT gstat_idw_%d_mean %.10g\n", side, mean(k$var1.pred, na.rm = TRUE)))
}
