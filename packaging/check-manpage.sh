#!/usr/bin/env bash
# Checks that the manual page covers the command line as it is: every subcommand that
# `flexiscan-cli --help` lists has its own subsection, every option and positional argument of
# the program is in OPTIONS, and those of each `flexiscan-cli SUBCOMMAND --help` are in the
# subcommand's subsection; so for the subcommands of a subcommand (the forms of gerar-secao),
# each listed in its parent's subsection.
#   check-manpage.sh CLI MANPAGE   (MANPAGE may be gzipped)
set -euo pipefail
cli=$1 manpage=$2
export LC_ALL=C.UTF-8

# The page's source with the font changes and escapes that help2man writes taken out.
source_text=$(gzip -dcf "$manpage" | sed -e 's/\\f[BIRP]//g' -e 's/\\f(..//g' \
  -e 's/\\[,\/&]//g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g')

# The lines of one part of the page: from the line `start` to the next heading of the same level
# or above (.SH ends an .SS part; an .SH part runs to the next .SH).
part() {
  awk -v start="$1" '$0 == start { inside = 1; level = substr($0, 1, 3); next }
                     inside && (/^\.SH/ || (level == ".SS" && /^\.SS/)) { exit }
                     inside' <<<"$source_text"
}

# The names a --help text lists: the subcommands, or the options (each spelling of one) and
# positional arguments.
listed() {  # listed HELP-TEXT subcommands|arguments
  awk -v what="$2" '
    /^[A-Z][a-z]*:$/ { block = $0; next }
    /^  [^ ]/ {
      if (what == "subcommands" && block == "Subcommands:") print $1
      if (what == "arguments" && (block == "Options:" || block == "Positionals:")) {
        n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i]
      }
    }' <<<"$1"
}

missing=()
checked=0
covers() {  # covers PART-TEXT NAME WHERE
  checked=$((checked + 1))
  grep -qE -- "(^|[^[:alnum:]-])$2([^[:alnum:]-]|\$)" <<<"$1" || missing+=("$2 ($3)")
}

help=$("$cli" --help)
subcommands=$(listed "$help" subcommands)
[[ -n $subcommands ]] || { echo "check-manpage.sh: no subcommand in $cli --help" >&2; exit 1; }
options_part=$(part '.SH OPTIONS')
for name in $(listed "$help" arguments); do covers "$options_part" "$name" OPTIONS; done
# The subsection of `flexiscan-cli COMMAND` (a subcommand, or a subcommand and one of its own)
# covers its options and lists its own subcommands, each of which is checked the same way.
check_subsection() {  # check_subsection COMMAND...
  local command="$*" sub_part help name
  sub_part=$(part ".SS \"flexiscan-cli $command\"")
  if [[ -z $sub_part ]]; then
    missing+=("the subsection \"flexiscan-cli $command\"")
    return
  fi
  help=$("$cli" "$@" --help)
  for name in $(listed "$help" arguments); do covers "$sub_part" "$name" "$command"; done
  for name in $(listed "$help" subcommands); do
    covers "$sub_part" "$name" "the list of subcommands of $command"
    check_subsection "$@" "$name"
  done
}

for sub in $subcommands; do
  covers "$options_part" "$sub" "the list of subcommands"
  check_subsection "$sub"
done

if ((${#missing[@]})); then
  echo "The manual page $manpage lacks:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "Manual page: $(wc -w <<<"$subcommands") subcommands, $checked names checked, all covered."
