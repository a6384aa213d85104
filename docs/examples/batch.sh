#!/usr/bin/env bash
# The ultimate limit state of many projects at once (docs/batch.md): `flexiscan-cli elu --json`
# on every project, JOBS processes at a time, each project's JSON in the results folder, then
# one CSV table of them all.
#
#   batch.sh RESULTS PROJECT...     run every project, then write RESULTS/elu.csv
#   batch.sh --one RESULTS PROJECT  run one project (what each process, or each task of a
#                                   cluster's job array, does)
#   batch.sh --table RESULTS        write RESULTS/elu.csv from the JSON files already there
#
# FLEXISCAN_CLI: the command line to run (default: flexiscan-cli from PATH).
# JOBS: how many projects run at a time (default: one per core).
# Each project leaves what the command said on stderr in RESULTS/NAME.log; one that fails, its
# name in RESULTS/falhas.txt too: the table holds the others, and the exit status is 1.
set -euo pipefail
cli=${FLEXISCAN_CLI:-flexiscan-cli}

usage() {
  sed -n 's/^#   //p' "$0" >&2
  exit 2
}

# One project: RESULTS/NAME.json, NAME being the project's file name, and what the command said
# on stderr (the limits and the final status) in RESULTS/NAME.log. Builtins only, besides the
# command itself: a batch of small projects is made mostly of starting processes.
run_one() {
  local results=$1 project=$2
  local name=${project##*/}
  if ! "$cli" --project "$project" elu --json >"$results/$name.json" 2>"$results/$name.log"; then
    rm -f "$results/$name.json"
    echo "$project" >>"$results/falhas.txt"  # one short line: appends do not interleave
    return 1
  fi
}

# RESULTS/elu.csv: one row per project, sorted by name. Mxx_max and Myy_max are the largest
# resisting moments of the envelope at Nd (kN.cm); pontos is the number of its points.
table() {
  local results=$1
  {
    echo 'projeto,Nd,Nmax,Nmin,Mxx,Myy,pontos,Mxx_max,Myy_max'
    find "$results" -maxdepth 1 -name '*.json' -print0 | sort -z | xargs -0 -r jq -r '
      [(input_filename | sub(".*/"; "") | sub("\\.json$"; "")),
       .Nd, .Nmax, .Nmin, .design_point.Mxx, .design_point.Myy,
       (.envelope | length), ([.envelope[].Mxx] | max), ([.envelope[].Myy] | max)] | @csv'
  } >"$results/elu.csv.part"
  mv "$results/elu.csv.part" "$results/elu.csv"
}

case ${1:-} in
  --one)
    (($# == 3)) || usage
    mkdir -p "$2"
    run_one "$2" "$3"
    ;;
  --table)
    (($# == 2)) || usage
    table "$2"
    ;;
  '' | -*)
    usage
    ;;
  *)
    (($# >= 2)) || usage
    results=$1
    shift
    mkdir -p "$results"
    rm -f "$results/falhas.txt"
    export cli
    export -f run_one
    printf '%s\0' "$@" |
      xargs -0 -n 1 -P "${JOBS:-$(nproc)}" "$BASH" -c 'run_one "$0" "$1"' "$results" || true
    table "$results"
    if [[ -s $results/falhas.txt ]]; then
      echo "batch.sh: $(wc -l <"$results/falhas.txt") projects failed (see $results/falhas.txt):" >&2
      cat "$results/falhas.txt" >&2
      exit 1
    fi
    ;;
esac
