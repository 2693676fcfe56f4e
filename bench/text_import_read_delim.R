# Times base R's read.delim() on the text files the import benchmark reads (import_tab.txt and
# import_blank.txt of bench/bench_data.h: 10^6 records of four numbers under a names record):
# a yardstick for bench_text_import_bench, which does more (header detection, the
# missing-value rules, cells of a worksheet). R runs on one core.
#   Rscript bench/text_import_read_delim.R DATA_FOLDER
# Prints "RESULT key value" lines for bench/run_benchmarks.py: records per second.
args <- commandArgs(trailingOnly = TRUE)
for (kind in c("tab", "blank")) {
  path <- file.path(args[1], sprintf("import_%s.txt", kind))
  t <- system.time(d <- read.table(path, header = TRUE, sep = if (kind == "tab") "\t" else "",
                                   colClasses = "numeric"))[["elapsed"]]
  cat(sprintf("RESULT R_read_table_%s_records_per_s %.6g\n", kind, nrow(d) / t))
}
