#!/usr/bin/env bash
# Checks that the C++ lines changed since a base commit follow .clang-format;
# untouched code is never reformatted. CI runs it (.ci/run); run it before
# committing, or with --fix to format the changed lines in place.
#
#   tools/check-format.sh [--fix] [<base>]
#
# The base is, in this order (tools/change-base.sh): the argument or
# $QEL_FORMAT_BASE; where the current branch left main; the previous commit;
# the current commit (only the uncommitted changes). Lines are compared as they
# stand in the working tree, so uncommitted changes count too. Nothing older
# than the commit that brought .clang-format is ever checked: code written
# before it keeps its shape.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
if [[ ${1:-} == --fix ]]; then fix=true; shift; fi
base=${1:-${QEL_FORMAT_BASE:-}}

for tool in git-clang-format-14 git-clang-format; do
  if command -v "$tool" >/dev/null 2>&1; then git_clang_format=$tool; break; fi
done
for tool in clang-format-14 clang-format; do
  if command -v "$tool" >/dev/null 2>&1; then clang_format=$tool; break; fi
done
if [[ -z ${git_clang_format:-} || -z ${clang_format:-} ]]; then
  echo "check-format: clang-format 14 is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi

source tools/change-base.sh
base=$(change_base check-format "$base") || exit 2

# Never older than the style itself.
if style=$(git log -1 --diff-filter=A --format=%H -- .clang-format) && [[ -n $style ]]; then
  if [[ $base != "$style" ]] && git merge-base --is-ancestor "$base" "$style"; then base=$style; fi
fi

args=(--binary "$(command -v "$clang_format")" --extensions cpp,h "$base")
if $fix; then
  "$git_clang_format" --force "${args[@]}"
  exit 0
fi
out=$("$git_clang_format" --diff "${args[@]}")
if [[ -z $out || $out == "no modified files to format" || $out == "clang-format did not modify any files" ]]; then
  echo "check-format: changes since $(git rev-parse --short "$base") follow .clang-format"
  exit 0
fi
printf '%s\n' "$out"
echo "check-format: the lines above, changed since $(git rev-parse --short "$base"), differ from .clang-format;" >&2
echo "  tools/check-format.sh --fix formats them" >&2
exit 1
