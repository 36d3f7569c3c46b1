#!/usr/bin/env bash
# The include check over a small tree with one break of each rule (tests/data/include_rules):
# it names each break, and nothing that keeps the rules (framework/core from the record side,
# a loop of foundation/ outside the installation pair), and answers 1.
set -uo pipefail
check=$1 tree=$2
out=$(bash "$check" "$tree")
status=$?
failed=0
expect() {
  if ! grep -qF -- "$1" <<<"$out"; then echo "missing: $1"; failed=1; fi
}
refuse() {
  if grep -qF -- "$1" <<<"$out"; then echo "reported wrongly: $1"; failed=1; fi
}
expect 'document/record.cpp:4:#include "framework/doc/document.h"'
expect 'document/record.cpp:5:#include "io/import/import_run.h"'
refuse 'framework/core/list.h'
expect 'document/commands/cmd.cpp:2:#include "ui/controls/rollup_access.h"'
expect $'Files of document/ include each other in a loop through:\n  a b'
expect $'Files of foundation/ include each other in a loop through:\n  install install_check'
refuse 'report'
if [ "$status" -ne 1 ]; then echo "answered $status, not 1"; failed=1; fi
[ "$failed" -eq 0 ] || { echo "$out"; exit 1; }
