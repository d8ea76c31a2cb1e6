#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format makes of it.
#   tools/format/check.sh          check (ctest runs this)
#   tools/format/check.sh --fix    rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format-14 -i "${files[@]}"
else
  clang-format-14 --dry-run --Werror "${files[@]}"
fi
