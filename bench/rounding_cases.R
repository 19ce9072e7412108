# Writes the inputs of the rounding benchmark's gstat cases into the current
# folder, from the data that gstat and sp ship (read at run time, not kept in
# the tree), and fits the models gstat would use:
#   meuse.txt, meuse_grid.txt          log(zinc) of sp's meuse data and its grid
#   clustered.txt                       meuse with 40% of its points given 5-9 repeat
#                                       measurements within 0.1 m (a thousandth of the
#                                       data's spacing), fixed seed
#   clustered_model.txt                 the exponential model gstat fits to it: C0 C1 A1
#   sic.txt, sic_grid.txt              sic2004's 200 training data (day01), every fifth
#                                       point of its grid
#   sic_model.txt                       the Gaussian model gstat fits to them, with a nugget
#                                       of 0.01% of the sill: C0 C1 A1
suppressPackageStartupMessages({
  library(sp)
  library(gstat)
})
data(meuse, package = "sp")
data(meuse.grid, package = "sp")
write.table(data.frame(x = meuse$x, y = meuse$y, z = log(meuse$zinc)), "meuse.txt", row.names = FALSE, quote = FALSE)
write.table(meuse.grid[, c("x", "y")], "meuse_grid.txt", row.names = FALSE, col.names = FALSE)

set.seed(41)
d <- data.frame(x = meuse$x, y = meuse$y, z = log(meuse$zinc))
repeated <- sample(nrow(d), round(0.4 * nrow(d)))
extra <- do.call(rbind, lapply(repeated, function(i) {
  k <- sample(5:9, 1)
  data.frame(x = d$x[i] + runif(k, -0.05, 0.05), y = d$y[i] + runif(k, -0.05, 0.05),
             z = d$z[i] + rnorm(k, 0, 0.05))
}))
clustered <- rbind(d, extra)
write.table(format(clustered, nsmall = 3), "clustered.txt", row.names = FALSE, quote = FALSE)
coordinates(clustered) <- ~x + y
fitted <- fit.variogram(variogram(z ~ 1, clustered), vgm(0.5, "Exp", 300, 0.05))
write(c(fitted$psill[1], fitted$psill[2], fitted$range[2]), "clustered_model.txt")

data(sic2004, package = "gstat")
sic <- sic.train[, c("x", "y", "day01")]
names(sic) <- c("x", "y", "z")
write.table(sic, "sic.txt", row.names = FALSE, quote = FALSE)
write.table(sic.grid[seq(1, nrow(sic.grid), by = 5), c("x", "y")], "sic_grid.txt", row.names = FALSE, col.names = FALSE)
s <- sic
coordinates(s) <- ~x + y
gau <- fit.variogram(variogram(z ~ 1, s), vgm(var(sic$z), "Gau", 100000))
write(c(1e-4 * gau$psill[1], gau$psill[1], gau$range[1]), "sic_model.txt")
