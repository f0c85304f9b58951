# Sourced by the checks of changed code (check-format.sh, check-syntax.sh):
# which commit a change is measured from.
#
#   change_base <tool> [<wanted>]
#
# Prints, in this order: <wanted> when given; where the current branch left
# main (or origin/main, as a CI clone has it); the previous commit; the current
# commit (only the uncommitted changes count). Fails with a message naming
# <tool> when <wanted> is no commit.

_change_commit() { git rev-parse --verify --quiet "$1^{commit}" 2>/dev/null; }

change_base() {
  local tool=$1 wanted=${2:-} head main m fork
  if [[ -z $wanted ]]; then
    head=$(git rev-parse HEAD)
    for main in main origin/main; do
      if m=$(_change_commit "$main") && fork=$(git merge-base HEAD "$m" 2>/dev/null) && [[ $fork != "$head" ]]; then
        wanted=$fork
        break
      fi
    done
    [[ -n $wanted ]] || wanted=$(_change_commit HEAD~1) || wanted=$head
  fi
  _change_commit "$wanted" || { echo "$tool: no commit '$wanted'" >&2; return 2; }
}
