#!/usr/bin/env bash
# The include rules the layers stand on, checked over a source tree (default: this one):
# - the record side of document/ (the files at its top) includes nothing of framework/ beyond
#   framework/core, and nothing of ui/, tools/, effects/ or io/;
# - no file of document/commands/ includes ui/;
# - the files of document/ (its top), of effects/engine/ and the installation pair of
#   foundation/ include each other one way: a file pair (x.h with x.cpp) never reaches itself
#   again through the others.
# Prints every break of a rule and answers 1 when there is one.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
status=0

# Lines `file:line:#include "..."` of the files given whose include matches the pattern.
includes() {
  local pattern=$1
  shift
  [ $# -gt 0 ] || return 0
  grep -HnE "^#include \"($pattern)" "$@" 2>/dev/null
}

# The files of a folder (not its subfolders) whose names match a glob.
files_of() {
  local folder=$1 glob=${2:-*}
  find "$folder" -maxdepth 1 -type f \( -name "$glob.h" -o -name "$glob.cpp" \) 2>/dev/null | sort
}

report() {
  local rule=$1 lines=$2
  [ -n "$lines" ] || return 0
  echo "$rule:"
  echo "$lines" | sed 's/^/  /'
  status=1
}

mapfile -t record_side < <(files_of document)
report "The record side of document/ includes ui/, tools/, effects/, io/ or framework/ beyond core" \
  "$(includes 'ui/|tools/|effects/|io/|framework/' "${record_side[@]}" |
     grep -v '"framework/core/')"

mapfile -t commands < <(files_of document/commands)
report "document/commands/ includes ui/" "$(includes 'ui/' "${commands[@]}")"

# A loop among the file pairs of a folder, named by their file names without extension: each
# include of another pair of the folder is an edge, and tsort names the pairs of a loop.
loops() {
  local folder=$1 glob=${2:-*} file stem target edges=""
  while read -r file; do
    [ -n "$file" ] || continue
    stem=$(basename "${file%.*}")
    while read -r target; do
      target=$(basename "${target%.h}")
      [ "$target" != "$stem" ] && edges+="$stem $target"$'\n'
    done < <(sed -nE "s|^#include \"$folder/([^/\"]+\\.h)\".*|\\1|p" "$file" |
             grep -E "^${glob//\*/.*}\\.h$" || true)
  done < <(files_of "$folder" "$glob")
  [ -n "$edges" ] || return 0
  local found
  found=$(printf '%s' "$edges" | tsort 2>&1 >/dev/null | sed -n 's/^tsort: \([^ :]*\)$/\1/p' |
          sort -u | tr '\n' ' ')
  report "Files of $folder/ include each other in a loop through" "$found"
}

loops document
loops effects/engine
loops foundation 'install*'
exit $status
