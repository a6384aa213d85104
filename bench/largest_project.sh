#!/bin/sh
# Prints the largest project the tables take: docs/examples/pilar_circular.txt (a column of
# diameter 60 cm, twelve φ20 bars) with its 72-gon replaced by a polygon of 1 234 312 vertices
# (or N) on the same circle. Usage: bench/largest_project.sh [N] > largest.txt
here=$(dirname "$0")
awk -v n="${1:-1234312}" '
  # The project file form of a number: " 3.0000000000000000E+001".
  function field(x,   text, e) {
    text = sprintf("%.16E", x)
    e = substr(text, index(text, "E") + 1) + 0
    return sprintf("%s%sE%s%03d", x < 0 ? "" : " ", substr(text, 1, index(text, "E") - 1),
                   e < 0 ? "-" : "+", e < 0 ? -e : e)
  }
  { sub(/\r$/, "") }
  FNR == 20 {
    old = $1
    print n "\r"
    pi = atan2(0, -1)
    for (i = 0; i < n; i++) {
      print field(30 * cos(2 * pi * i / n)) "\r"
      print field(30 * sin(2 * pi * i / n)) "\r"
    }
    next
  }
  FNR > 20 && FNR <= 20 + 2 * old { next }
  { print $0 "\r" }
' "$here/../docs/examples/pilar_circular.txt"
