# Times R gstat's idw() on the samples of bench/interpolation_engines_bench.cpp: 20,000
# samples, idp 2, nmax 32, maxdist 50, to a 200 x 200 grid (40,000 nodes; add "large" for the
# 1,000 x 1,000 grid too). gstat runs on one core.
#   Rscript bench/idw_gstat.R [large]
suppressMessages({library(sp); library(gstat)})
args <- commandArgs(trailingOnly = TRUE)
n <- 20000
s <- 12345
u <- numeric(3 * n)
for (i in seq_len(3 * n)) {
  s <- (1664525 * s + 1013904223) %% 4294967296
  u[i] <- s / 4294967296
}
x <- 1000 * u[seq(1, 3 * n, 3)]
y <- 1000 * u[seq(2, 3 * n, 3)]
d <- data.frame(x = x, y = y, z = 10 + 3 * sin(x / 150) + 2 * cos(y / 200) + u[seq(3, 3 * n, 3)])
coordinates(d) <- ~x + y
sides <- if ("large" %in% args) c(200, 1000) else 200
for (side in sides) {
  g <- expand.grid(x = seq(0, 1000, length.out = side), y = seq(0, 1000, length.out = side))
  coordinates(g) <- ~x + y
  t <- system.time(k <- idw(z ~ 1, d, g, idp = 2, nmax = 32, maxdist = 50, debug.level = 0))[["elapsed"]]
  cat(sprintf("gstat idw %d x %d, 20000 samples, nmax 32: %.3f s (%.0f nodes/s)\n", side, side, t, side^2 / t))
}
