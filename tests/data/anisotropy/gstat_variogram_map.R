# Variogram map of points read from a file by R gstat: variogram(z ~ 1, map = TRUE, cutoff,
# width) of lines "x y z", or with a fourth argument "cross" the cross-variogram map of z and w
# of lines "x y z w"; prints dx dy np gamma of every cell with pairs.
args <- commandArgs(trailingOnly = TRUE)
suppressPackageStartupMessages({library(sp); library(gstat)})
cross <- length(args) >= 4 && args[4] == "cross"
d <- read.table(args[1], col.names = if (cross) c("x", "y", "z", "w") else c("x", "y", "z"))
coordinates(d) <- ~x + y
cutoff <- as.numeric(args[3])
width <- as.numeric(args[2])
if (cross) {
  g <- gstat(NULL, "a", z ~ 1, d)
  g <- gstat(g, "b", w ~ 1, d)
  m <- as.data.frame(variogram(g, map = TRUE, cutoff = cutoff, width = width)$map)
  m <- m[m$np.a.b > 0, c("dx", "dy", "np.a.b", "a.b")]
} else {
  m <- as.data.frame(variogram(z ~ 1, d, map = TRUE, cutoff = cutoff, width = width)$map)
  m <- m[m$np.var1 > 0, c("dx", "dy", "np.var1", "var1")]
}
write.table(format(m, digits = 17), quote = FALSE, row.names = FALSE, col.names = FALSE)
