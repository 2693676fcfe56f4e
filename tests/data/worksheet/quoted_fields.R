# Writes quoted_fields.csv through R's write.csv: a text column whose values hold a comma, a
# line break, a tab and doubled quotes, and a name holding a line break; then what R's
# read.csv reads back from it, into quoted_fields_read_by_R.txt: one line per record (the
# names first), values separated by tabs, texts in double quotes with R's escapes (\n, \t,
# \", \\), numbers as R prints them. Run: Rscript quoted_fields.R
d <- data.frame(x = c(10, 11, 12), y = c(20, 21, 22),
                note = c("plain, with a comma", "two\nlines", "a\ttab and \"quoted\" words"),
                zinc = c(100, 200, 300))
names(d)[3] <- "site\nnote"
write.csv(d, "quoted_fields.csv", row.names = FALSE)
r <- read.csv("quoted_fields.csv", check.names = FALSE, stringsAsFactors = FALSE)
enc <- function(v) if (is.numeric(v)) as.character(v) else encodeString(v, quote = "\"")
lines <- paste(encodeString(names(r), quote = "\""), collapse = "\t")
cols <- lapply(r, enc)
for (i in seq_len(nrow(r))) lines <- c(lines, paste(sapply(cols, `[`, i), collapse = "\t"))
writeLines(lines, "quoted_fields_read_by_R.txt")
