# Times R gstat's sequential Gaussian simulation (krige() with nsim = 1: a random path, each
# node kriged from its 32 nearest data and simulated nodes within 150) on the samples the
# simulation benchmark reads (samples_2000.txt of bench/bench_data.h), to the 200 x 200 grid of
# bench_data.h (0, 5, .., 995), spherical model (nugget 0.1, partial sill 1, range 150), simple kriging
# about the data mean. The reference of bench_interpolation_engines_bench's 32-node case.
# gstat runs on one core.
#   Rscript bench/simulation_gstat.R DATA_FOLDER
# Prints "RESULT key value" lines for bench/run_benchmarks.py: nodes per second.
suppressMessages({library(sp); library(gstat)})
args <- commandArgs(trailingOnly = TRUE)
d <- read.delim(file.path(args[1], "samples_2000.txt"))
coordinates(d) <- ~x + y
g <- expand.grid(x = seq(0, by = 5, length.out = 200), y = seq(0, by = 5, length.out = 200))
coordinates(g) <- ~x + y
model <- vgm(psill = 1, model = "Sph", range = 150, nugget = 0.1)
set.seed(1)
t <- system.time(s <- krige(z ~ 1, d, g, model = model, nmax = 32, maxdist = 150, nsim = 1,
                            beta = mean(d$z), debug.level = 0))[["elapsed"]]
cat(sprintf("RESULT gstat_sgs_2000_200_32_nodes_per_s %.6g\n", 200 * 200 / t))
