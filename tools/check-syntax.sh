#!/usr/bin/env bash
# Checks that the C++ files changed since a base commit compile with clang++
# (-fsyntax-only, with the flags of the clang build, warnings as errors), so
# the tree keeps building with both compilers. CI runs it (.ci/run); run it
# before committing.
#
#   tools/check-syntax.sh [--all] [<base>]
#
# The base is the argument or $QEL_SYNTAX_BASE, else as tools/change-base.sh
# decides (where the branch left main, else the previous commit). A file
# counts when it differs from the base in the working tree or is new and not
# ignored; --all checks every C++ file git knows. A source file is checked
# with its own compile command from the `clang` preset's compile database; a
# header through a one-line file that includes it, with the flags of its
# sibling source file or else of the nearest source file in the folders
# above it. $QEL_SYNTAX_DB names another compile database (the preset is then
# not configured); $QEL_SYNTAX_JOBS limits the parallel compiles (6).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)  # as CMake writes the paths

all=false
if [[ ${1:-} == --all ]]; then all=true; shift; fi
jobs=${QEL_SYNTAX_JOBS:-6}

files=()
if $all; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
  what="every C++ file"
else
  source tools/change-base.sh
  base=$(change_base check-syntax "${1:-${QEL_SYNTAX_BASE:-}}") || exit 2
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
                         git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
  what="the C++ files changed since $(git rev-parse --short "$base")"
fi
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-syntax: no C++ file changed since $(git rev-parse --short "$base")"
  exit 0
fi

# A header without an include guard is a list meant to be included inside
# other code (an X-macro table): its includers are checked in its place.
checked=()
for file in "${files[@]}"; do
  if [[ $file == *.h ]] && ! grep -qE '^[[:space:]]*#[[:space:]]*(pragma[[:space:]]+once|ifndef)' "$file"; then
    name=${file##*/}
    mapfile -t -O ${#checked[@]} checked < <(git grep -l -F -e "/$name\"" -e "\"$name\"" -- '*.cpp' '*.h' || true)
  else
    checked+=("$file")
  fi
done
mapfile -t files < <(printf "%s\n" "${checked[@]}" | sort -u | grep -v "^$")

db=${QEL_SYNTAX_DB:-}
if [[ -z $db ]]; then
  if ! out=$(cmake --preset clang 2>&1); then
    printf '%s\n' "$out" >&2
    echo "check-syntax: configuring the clang preset failed" >&2
    exit 1
  fi
  db=build/clang/compile_commands.json
fi
[[ -r $db ]] || { echo "check-syntax: no compile database '$db'" >&2; exit 1; }

# CMake writes one key per line; its strings escape only '"' and '\'. Each
# entry becomes "E<tab>file<tab>directory<tab>command"; each folder above a
# source file, the first time it is seen, "D<tab>folder<tab>file".
declare -A cmd_of dir_of first_in
while IFS=$'\t' read -r kind a b c; do
  if [[ $kind == E ]]; then
    cmd_of[$a]=$c
    dir_of[$a]=$b
  else
    first_in[$a]=$b
  fi
done < <(awk '
  function unescape(s) { gsub(/\\\\/, "\001", s); gsub(/\\"/, "\"", s); gsub(/\001/, "\\", s); return s }
  match($0, /^ *"(directory|command|file)": "/) {
    key = substr($0, RSTART, RLENGTH); sub(/^ *"/, "", key); sub(/": "$/, "", key)
    value = substr($0, RSTART + RLENGTH); sub(/",?$/, "", value)
    entry[key] = unescape(value)
  }
  /^ *}/ && ("file" in entry) {
    printf "E\t%s\t%s\t%s\n", entry["file"], entry["directory"], entry["command"]
    folder = entry["file"]
    while (sub(/\/[^\/]*$/, "", folder) && folder != "" && !(folder in seen)) {
      seen[folder] = 1
      printf "D\t%s\t%s\n", folder, entry["file"]
    }
    delete entry
  }' "$db")
[[ ${#cmd_of[@]} -gt 0 ]] || { echo "check-syntax: '$db' holds no compile command" >&2; exit 1; }

# The source file whose flags check <file>: itself, its sibling source, or the
# first source in the nearest folder above.
flags_source() {
  local file=$1 folder
  if [[ -n ${cmd_of[$file]:-} ]]; then echo "$file"; return; fi
  if [[ $file == *.h && -n ${cmd_of[${file%.h}.cpp]:-} ]]; then echo "${file%.h}.cpp"; return; fi
  folder=$file
  while [[ $folder == */* ]]; do
    folder=${folder%/*}
    if [[ -n ${first_in[$folder]:-} ]]; then echo "${first_in[$folder]}"; return; fi
  done
  return 1
}

# Checks one file; prints clang's diagnostics and fails when it does not compile.
check_one() {
  local file=$root/$1 from args=() kept=() skip=false arg
  from=$(flags_source "$file") || { echo "$1: no compile command to borrow flags from"; return 1; }
  # The command as the shell would split it (xargs honours the same quoting).
  mapfile -d '' args < <(printf '%s' "${cmd_of[$from]}" | xargs printf '%s\0')
  for arg in "${args[@]:1}"; do
    if $skip; then skip=false; continue; fi
    case $arg in
      -o) skip=true ;;
      -c | "$from") ;;
      *) kept+=("$arg") ;;
    esac
  done
  cd "${dir_of[$from]}"
  if [[ $file == *.h ]]; then
    printf '#include "%s"\n' "$file" | "${args[0]}" "${kept[@]}" -fsyntax-only -x c++ - 2>&1
  else
    "${args[0]}" "${kept[@]}" -fsyntax-only "$file" 2>&1
  fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
running=0
for i in "${!files[@]}"; do
  if [[ $running -ge $jobs ]]; then wait -n || true; running=$((running - 1)); fi
  (check_one "${files[$i]}" >"$tmp/$i.out" || echo "${files[$i]}" >"$tmp/$i.failed") &
  running=$((running + 1))
done
wait

failed=()
for i in "${!files[@]}"; do
  [[ -s $tmp/$i.out ]] && cat "$tmp/$i.out"
  [[ -e $tmp/$i.failed ]] && failed+=("${files[$i]}")
done
if [[ ${#failed[@]} -eq 0 ]]; then
  echo "check-syntax: ${#files[@]} files, $what, compile with clang++"
  exit 0
fi
echo "check-syntax: ${#failed[@]} of ${#files[@]} files, $what, do not compile with clang++:" >&2
printf '  %s\n' "${failed[@]}" >&2
exit 1
