#!/usr/bin/env bash
# Writes the manual page flexiscan-cli.1 from the program's own --help texts, so that it never
# drifts from them: help2man turns `flexiscan-cli --help` into the page and, once per subcommand,
# `flexiscan-cli SUBCOMMAND --help` into a subsection of COMMANDS.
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

subcommands=$("$cli" --help | awk '/^Subcommands:/ { listed = 1; next }
                                   listed && /^  [^ ]/ { print $1 }')
[[ -n $subcommands ]] || { echo "manpage.sh: no subcommand in $cli --help" >&2; exit 1; }

include=$(mktemp)
trap 'rm -f "$include" "$include.1"' EXIT
{
  echo '[NAME]'
  echo 'flexiscan-cli \- analyse reinforced and prestressed concrete cross-sections under biaxial bending and axial force'
  echo '[COMMANDS]'
  echo 'Each subcommand with its own options. \fB\-\-project\fR and \fB\-\-decimal\-comma\fR'
  echo 'apply to every one of them and may stand before or after it.'
  for sub in $subcommands; do
    echo ".SS \"flexiscan\\-cli ${sub//-/\\-}\""
    # The subcommand's page from its synopsis on, its sections turned into paragraphs.
    page "$sub --help" | sed -n '/^\.SH SYNOPSIS/,$p' | sed -e '/^\.SH SYNOPSIS$/d' \
      -e 's/^\.SH DESCRIPTION$/.PP/' -e 's/^\.SH OPTIONS$/.PP\nOptions:/' \
      -e 's/^\.S[HS] "\{0,1\}\([^"]*\)"\{0,1\}$/.PP\n\1/'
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
