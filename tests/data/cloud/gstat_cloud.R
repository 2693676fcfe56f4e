# Variogram cloud of gstat for the points in the file given as the first argument (lines
# "x y z"): the pairs whose separation lies in [lower, upper) (second and third arguments).
# Prints "i j dist gamma" per pair, i < j being the 1-based sample numbers.
suppressPackageStartupMessages({
  library(sp)
  library(gstat)
})
a <- commandArgs(trailingOnly = TRUE)
d <- read.table(a[1], col.names = c("x", "y", "z"))
lower <- as.numeric(a[2]); upper <- as.numeric(a[3])
coordinates(d) <- ~x + y
v <- as.data.frame(variogram(z ~ 1, d, cloud = TRUE, cutoff = upper * 1.5))
v <- v[v$dist >= lower & v$dist < upper, ]
for (k in seq_len(nrow(v)))
  cat(sprintf("%d %d %.17g %.17g\n", min(v$left[k], v$right[k]), max(v$left[k], v$right[k]),
              v$dist[k], v$gamma[k]))
