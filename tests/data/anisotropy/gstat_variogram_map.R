# Variogram map of points read from a file (x y z per line) by R gstat:
# variogram(z ~ 1, map = TRUE, cutoff, width); prints dx dy np gamma of every cell with pairs.
args <- commandArgs(trailingOnly = TRUE)
suppressPackageStartupMessages({library(sp); library(gstat)})
d <- read.table(args[1], col.names = c("x", "y", "z"))
coordinates(d) <- ~x + y
v <- variogram(z ~ 1, d, map = TRUE, cutoff = as.numeric(args[3]), width = as.numeric(args[2]))
m <- as.data.frame(v$map)
m <- m[m$np.var1 > 0, ]
write.table(format(m[, c("dx", "dy", "np.var1", "var1")], digits = 17), quote = FALSE, row.names = FALSE,
            col.names = FALSE)
