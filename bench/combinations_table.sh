#!/bin/sh
# Prints a CSV table of N load combinations (default 2000) for `flexiscan-cli verificar`, the
# rows of bench/design_check_bench.cpp's BM_ThousandRows: three ELU to one ELS, forces spread
# over the start-up section's range. Usage: bench/combinations_table.sh [N] > table.csv
awk -v rows="${1:-2000}" 'BEGIN {
  print "nome,tipo,N,Mxx,Myy"
  for (i = 0; i < rows; i++) {
    f = (i % 97) / 97.0
    service = i % 4 == 3
    printf "C%d,%s,%.17g,%.17g,%.17g\n", i, service ? "ELS" : "ELU",
           service ? 50 + 300 * f : -150 + 1700 * f, 3000 * (1 - f), 800 * f - 400
  }
}'
