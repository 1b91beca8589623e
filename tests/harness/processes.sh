# Sourced by the scripts that look for what a run has left running
# (check_nothing_left.sh, windows/wine_server.sh): the processes, read from
# /proc with the shell's own means, as a fork per process would cost seconds.
# process_stat PID: sets `parent` and `session` from /proc/PID/stat (the
#   fields after the command's name, which may hold spaces); fails if the
#   process is gone.
# ancestors: sets `ours` to " <this shell> <its parent> ... " up to init,
#   `above` to the parents of those above this shell, and `session_of_run`
#   to this shell's session.
# other_processes [PID...]: the pids of every other process: not this
#   shell's, nor its ancestors' (`ancestors` first), nor those given (a
#   subshell the caller runs in), nor the subshell this runs in.
# process_strings PID: sets the arrays `cmdline` and `environ` to the
#   process's command line and environment; fails if they cannot be read.
process_stat() {
  local line
  read -r line <"/proc/$1/stat" || return 1
  read -r _ parent _ session _ <<<"${line##*) }"
}
ancestors() {
  local pid
  process_stat $$
  ours=" $$ "
  above=" "
  session_of_run=$session
  pid=$parent
  while [ "$pid" -gt 1 ]; do
    ours+="$pid "
    process_stat "$pid" || break
    [ "$parent" -gt 1 ] && above+="$parent "
    pid=$parent
  done
}
other_processes() {
  local dir pid skip=" $* $BASHPID "
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $ours == *" $pid "* || $skip == *" $pid "* ]] || echo "$pid"
  done
}
process_strings() {
  cmdline=() environ=()
  { mapfile -d '' -t cmdline <"/proc/$1/cmdline" && mapfile -d '' -t environ <"/proc/$1/environ"; } 2>/dev/null
}
