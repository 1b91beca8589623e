#!/usr/bin/env bash
# check_nothing_left.sh TREE
# Run after every other test of the run (the workflow's last step): no
# process the run started is left alive. A process belongs to the run when
# its working folder, its program, its command line or its environment
# names the build tree TREE; this check and the processes it runs under
# (CTest, the workflow, the shell that started them) are not counted, nor
# what that shell runs beside them in its session (`ctest | tee log`). What
# has just been told to end gets a generous while to do so (30 s); what is
# still there then fails the check, each process named.
set -euo pipefail
. "$(dirname "$0")/harness/checks.sh"
. "$(dirname "$0")/harness/processes.sh"
tree=$(realpath "$1")
cd /

# This check and its ancestors; and those above CTest (its parent), whose
# other children in this session are no test's.
ancestors

# The processes of the run still alive, each as "<pid> (<why>): <command>".
left() {
  # Run in a subshell of its own, `$(left)`, which is not counted either.
  local pid why place me=$BASHPID
  for pid in $(other_processes "$me"); do
    { process_stat "$pid"; } 2>/dev/null || continue
    [[ $above == *" $parent "* && $session == "$session_of_run" ]] && continue
    why=""
    process_strings "$pid" || continue
    if cd -P "/proc/$pid/cwd" 2>/dev/null; then
      place=$PWD
      cd /
      [[ $place == "$tree" || $place == "$tree"/* ]] && why="working folder"
    fi
    if [ -z "$why" ] && [[ " ${cmdline[*]} " == *"$tree"[/\ =]* ]]; then
      why="command line"
    elif [ -z "$why" ] && [[ " ${environ[*]} " == *"$tree"[/\ ]* ]]; then
      why="environment"
    fi
    [ -n "$why" ] && echo "$pid ($why): ${cmdline[*]}"
  done
  return 0
}

found=$(left)
while [ -n "$found" ] && [ "$SECONDS" -lt 30 ]; do
  sleep 0.5
  found=$(left)
done
if [ -n "$found" ]; then
  echo "$found" >&2
  fail "$(echo "$found" | wc -l) processes of the run in $tree are still alive after its last test"
fi
ok "no process of the run in $tree is left"
