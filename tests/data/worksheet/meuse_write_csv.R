# Writes meuse_write_csv.csv: the first six samples of the meuse data (package sp) with a text
# column, through R's write.csv, as a user exports data from R: the header and the text fields
# in double quotes (a doubled quote inside one), numbers without. Run: Rscript meuse_write_csv.R
suppressPackageStartupMessages(library(sp))
data(meuse)
d <- meuse[1:6, c("x", "y", "zinc", "copper", "om")]
d$site <- c("Stein, left bank", "Maas \"Grensmaas\" reach", "Borgharen", "Itteren, \"De Hoge\" weg",
            "Meers", "Elsloo")
write.csv(d, "meuse_write_csv.csv", row.names = FALSE)
