# Times R gstat's krige() on the data of bench/kriging_bench.cpp: ordinary point kriging,
# spherical model (nugget 0.1, partial sill 1, range 150), nmax 16 and 32, the same search
# radius (maxdist), 2,000 and 20,000 samples to a 200 x 200 grid (add "large" as an argument
# for the 1,000 x 1,000 grid too), and leave-one-out cross-validation of 2,000 samples with
# nmax 32. Prints nodes (samples) per second; gstat runs on one core.
#   Rscript bench/kriging_gstat.R [large]
suppressMessages({library(sp); library(gstat)})

samples <- function(n) {
  # s <- (1664525 s + 1013904223) mod 2^32 from 12345, three draws per sample, as the C++ side.
  s <- 12345
  u <- numeric(3 * n)
  for (i in seq_len(3 * n)) {
    s <- (1664525 * s + 1013904223) %% 4294967296
    u[i] <- s / 4294967296
  }
  x <- 1000 * u[seq(1, 3 * n, 3)]
  y <- 1000 * u[seq(2, 3 * n, 3)]
  e <- u[seq(3, 3 * n, 3)]
  d <- data.frame(x = x, y = y, z = 10 + 3 * sin(x / 150) + 2 * cos(y / 200) + e)
  coordinates(d) <- ~x + y
  d
}

grid <- function(side) {
  g <- expand.grid(x = seq(0, 1000, length.out = side), y = seq(0, 1000, length.out = side))
  coordinates(g) <- ~x + y
  g
}

model <- vgm(psill = 1, model = "Sph", range = 150, nugget = 0.1)
radius <- function(n) if (n <= 2000) 160 else 50
args <- commandArgs(trailingOnly = TRUE)
sides <- if ("large" %in% args) c(200, 1000) else c(200)

for (side in sides) {
  g <- grid(side)
  for (n in c(2000, 20000)) {
    d <- samples(n)
    for (nmax in c(16, 32)) {
      t <- system.time(k <- krige(z ~ 1, d, g, model = model, nmax = nmax, maxdist = radius(n),
                                  debug.level = 0))[["elapsed"]]
      cat(sprintf("krige  samples %5d  grid %4d x %4d  nmax %2d: %7.2f s, %9.0f nodes/s\n",
                  n, side, side, nmax, t, side * side / t))
    }
  }
}
d <- samples(2000)
t <- system.time(cv <- krige.cv(z ~ 1, d, model = model, nmax = 32, maxdist = radius(2000),
                                verbose = FALSE))[["elapsed"]]
cat(sprintf("krige.cv samples  2000  nmax 32: %7.2f s, %9.0f samples/s\n", t, 2000 / t))
