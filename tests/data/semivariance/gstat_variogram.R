# Sample variograms of gstat for the points in the file given as the first argument (lines
# "x y z"), with lag width and cutoff as the second and third, and principal axis as the
# fourth: the isotropic one, then the directions axis + 0, 45, 90, 135 (tolerance 22.5).
# Prints "direction np dist gamma" per bin (direction -1 for the isotropic one).
suppressPackageStartupMessages({
  library(sp)
  library(gstat)
})
a <- commandArgs(trailingOnly = TRUE)
d <- read.table(a[1], col.names = c("x", "y", "z"))
w <- as.numeric(a[2]); cutoff <- as.numeric(a[3]); axis <- as.numeric(a[4])
coordinates(d) <- ~x + y
iso <- variogram(z ~ 1, d, width = w, cutoff = cutoff)
for (i in seq_len(nrow(iso)))
  cat(sprintf("-1 %d %.17g %.17g\n", iso$np[i], iso$dist[i], iso$gamma[i]))
dir <- variogram(z ~ 1, d, width = w, cutoff = cutoff, alpha = axis + c(0, 45, 90, 135),
                 tol.hor = 22.5)
for (i in seq_len(nrow(dir)))
  cat(sprintf("%g %d %.17g %.17g\n", dir$dir.hor[i] - axis, dir$np[i], dir$dist[i], dir$gamma[i]))
