# gstat's ordinary punctual kriging of a grid file, for the engine benchmarks.
#   Rscript gstat_krige.R <data file> <grid file> <output file> <nmax> <maxdist> <C0> <C1> <A1> [<model>]
# The data file has a header line and x, y, value columns; the grid file has
# x, y per line. The model is gstat's spherical one ("Sph", the engine's model
# 1) or the one named ("Gau": the engine's model 3) with nugget C0, partial
# sill C1 and range A1; the nmax nearest data within maxdist (Inf: any
# distance) form each neighbourhood. A point whose system gstat finds
# singular is written as NA. Writes the prediction and its standard error,
# sqrt(var1.var), one point per line in grid order, and prints the seconds
# krige() took.
suppressPackageStartupMessages({
  library(sp)
  library(gstat)
})
args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 8 || length(args) > 9) stop("usage: gstat_krige.R data grid output nmax maxdist C0 C1 A1 [model]")
modelName <- if (length(args) == 9) args[9] else "Sph"
data <- read.table(args[1], header = TRUE)
names(data)[1:3] <- c("x", "y", "z")
grid <- read.table(args[2], header = FALSE, col.names = c("x", "y"))
coordinates(data) <- ~x + y
coordinates(grid) <- ~x + y
model <- vgm(psill = as.numeric(args[7]), model = modelName, range = as.numeric(args[8]),
             nugget = as.numeric(args[6]))
elapsed <- system.time(
  kriged <- krige(z ~ 1, data, grid, model = model, nmax = as.integer(args[4]),
                  maxdist = as.numeric(args[5]), debug.level = 0)
)[["elapsed"]]
write.table(data.frame(kriged$var1.pred, sqrt(kriged$var1.var)), args[3],
            row.names = FALSE, col.names = FALSE)
cat(sprintf("%.3f\n", elapsed))
