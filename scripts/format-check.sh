#!/usr/bin/env bash
# Checks that every C++ source of the program, its tests and its benchmarks is in the house style
# of .clang-format; lists the files that are not and fails. With --fix, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/install-deps.sh --test installs it)."; exit 1; }
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null ||
                     find src tests bench -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format per batch of files; its complaints name the file first.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
                   xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 |
                   sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "Not in the house style (run scripts/format-check.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Format check: ${#files[@]} files in the house style."
