#!/usr/bin/env bash
# Writes the manual page flexiscan-cli.1 from the program's own --help texts, so that it never
# drifts from them: help2man turns `flexiscan-cli --help` into the page and, once per subcommand,
# `flexiscan-cli SUBCOMMAND --help` into a subsection of COMMANDS (and `flexiscan-cli SUBCOMMAND
# NESTED --help` for the subcommands of a subcommand, as the forms of gerar-secao).
#   manpage.sh CLI VERSION OUTPUT   (OUTPUT ending in .gz is compressed, as Debian installs it)
set -euo pipefail
cli=$1 version=$2 output=$3
# The help texts hold UTF-8 (εc2, the window's menu names); help2man passes it through only
# under a UTF-8 locale.
export LC_ALL=C.UTF-8

page() {  # page HELP-OPTION [help2man options...]
  local help_option=$1
  shift
  help2man --no-info --locale=C.UTF-8 --version-string="$version" --source="Flexiscan $version" \
    --help-option="$help_option" "$@" "$cli"
}

# The subcommands a --help text lists.
subcommands_of() {  # subcommands_of HELP-TEXT
  awk '/^[A-Z][a-z]*:$/ { listed = ($0 == "Subcommands:"); next }
       listed && /^  [^ ]/ { print $1 }' <<<"$1"
}

# One subsection per subcommand, "SUBCOMMAND" or "SUBCOMMAND NESTED": its page from its
# synopsis on, its sections turned into paragraphs.
subsection() {  # subsection "SUBCOMMAND [NESTED]"
  echo ".SS \"flexiscan\\-cli ${1//-/\\-}\""
  page "$1 --help" | sed -n '/^\.SH SYNOPSIS/,$p' | sed -e '/^\.SH SYNOPSIS$/d' \
    -e 's/^\.SH DESCRIPTION$/.PP/' -e 's/^\.SH OPTIONS$/.PP\nOptions:/' \
    -e 's/^\.S[HS] "\{0,1\}\([^"]*\)"\{0,1\}$/.PP\n\1/'
}

subcommands=$(subcommands_of "$("$cli" --help)")
[[ -n $subcommands ]] || { echo "manpage.sh: no subcommand in $cli --help" >&2; exit 1; }

include=$(mktemp)
trap 'rm -f "$include" "$include.1"' EXIT
{
  echo '[NAME]'
  echo 'flexiscan-cli \- analyse reinforced and prestressed concrete cross-sections under biaxial bending and axial force'
  echo '[COMMANDS]'
  echo 'Each subcommand with its own options. \fB\-\-project\fR and \fB\-\-decimal\-comma\fR'
  echo 'apply to every one of them and may stand before or after it.'
  # A subcommand with subcommands of its own (gerar-secao and its forms) is followed by one
  # subsection for each of them.
  for sub in $subcommands; do
    subsection "$sub"
    for nested in $(subcommands_of "$("$cli" "$sub" --help)"); do subsection "$sub $nested"; done
  done
  echo '[FILES]'
  echo 'A project file is a text file whose first line is "Arquivo salvo do Flexiscan", as the'
  echo 'window'\''s "Arquivo › Salvar Como..." writes it (new ones end in \fI.flexiscan\fR);'
  echo 'any name is read.'
  echo '[EXAMPLES]'
  echo '.nf'
  echo 'flexiscan\-cli \-\-project viga.flexiscan elu \-\-nd 1000'
  echo 'flexiscan\-cli \-\-project viga.flexiscan verificar \-\-combinacoes combinacoes.csv'
  echo 'flexiscan\-cli \-\-project viga.flexiscan dimensionar \-\-combinacoes combinacoes.csv \-\-elemento viga \-\-bitolas'
  echo 'flexiscan\-cli save\-default nova.flexiscan'
  echo 'flexiscan\-cli gerar\-secao circular \-\-d 60 \-\-barras 12 \-\-bitola 20 \-\-saida pilar.flexiscan'
  echo '.fi'
  echo '[SEE ALSO]'
  echo 'The desktop program, \fBflexiscan\fR [\fIFILE\fR], runs the same analyses in a window.'
} >"$include"

page --help --include="$include" --output="$include.1"
if [[ $output == *.gz ]]; then
  gzip -9n <"$include.1" >"$output"
else
  cp "$include.1" "$output"
fi
