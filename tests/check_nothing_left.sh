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
tree=$(realpath "$1")
cd /

# The fields of /proc/<pid>/stat after the command's name (which may hold
# spaces): state, parent, process group, session.
stat() {
  local line
  read -r line <"/proc/$1/stat" || return 1
  read -r _ parent _ session _ <<<"${line##*) }"
}
# This check and its ancestors; and those above CTest (its parent), whose
# other children in this session are no test's.
stat $$
ours=" $$ "
above=" "
session_of_run=$session
pid=$parent
while [ "$pid" -gt 1 ]; do
  ours+="$pid "
  stat "$pid" || break
  [ "$parent" -gt 1 ] && above+="$parent "
  pid=$parent
done

# The processes of the run still alive, each as "<pid> (<why>): <command>";
# read with the shell's own means, as a fork per process would cost seconds.
left() {
  local dir pid why cmdline environ place
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $ours == *" $pid "* || $pid == "$BASHPID" ]] && continue
    { stat "$pid"; } 2>/dev/null || continue
    [[ $above == *" $parent "* && $session == "$session_of_run" ]] && continue
    why=""
    cmdline="" environ=""
    { mapfile -d '' -t cmdline <"$dir/cmdline" && mapfile -d '' -t environ <"$dir/environ"; } 2>/dev/null || continue
    if cd -P "$dir/cwd" 2>/dev/null; then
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
