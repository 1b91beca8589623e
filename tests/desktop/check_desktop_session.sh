#!/usr/bin/env bash
# The desktop entry as a desktop starts it: in a real X session (Xvfb) whose
# data is the .deb's files, `gtk-launch <id>` finds the entry and
# opens the terminal, xterm being the only one there; keys typed into its
# window answer a year, the program waits at its pause, one key ends it, and
# the program and its window are gone. xterm logs what the program wrote; a
# screenshot of the window at the pause is kept in the output folder.
#   check_desktop_session.sh <.deb> <entry id> <output folder> <texts.json>
# (the program's texts, support/texts.json).
set -euo pipefail
deb=$1
id=$2
out=$3
first_question=$(jq -r .first_question "$4")
last_question=$(jq -r .last_question "$4")
pause_prompt=$(jq -r .pause_prompt "$4")
answer="$(jq -r '.result_opening + "2025" + .future + (.weekdays[4] | rtrimstr("\n\n"))' "$4")"
root=$out/root

rm -rf "$out"
mkdir -p "$out/bin" "$out/home"
dpkg-deb -x "$deb" "$root"
log=$out/terminal.log

fail() {
  echo "FAIL: $*" >&2
  [ -f "$log" ] && { echo "--- what the terminal showed:" >&2; cat -v "$log" >&2; }
  exit 1
}

# Polls a condition every 0.1 s, for at most the given seconds.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local tries=$((limit * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "no $what within ${limit} s"
    sleep 0.1
  done
}

xvfb=""
terminal=""
cleanup() {
  [ -n "$terminal" ] && kill "$terminal" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it on fd 3. As in
# a desktop, whose session holds the display open, the server must not reset
# when its last client leaves: gtk-launch leaving just as the xterm it started
# connects would otherwise cost that xterm its display.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" \
  2>"$out/xvfb.log" &
xvfb=$!
wait_for 30 "X display" test -s "$out/display"
export DISPLAY=":$(head -n 1 "$out/display")"

# The session: the package's files as the desktop's data, xterm the only
# terminal on the PATH, and xterm told (through its resources) to log.
ln -s "$(command -v xterm)" "$out/bin/xterm"
cat >"$out/xterm-resources" <<EOF
XTerm*logging: true
XTerm*logFile: $log
EOF
gtk_launch=$(command -v gtk-launch)
env -i HOME="$out/home" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
  PATH="$out/bin:$root/usr/bin" XDG_DATA_DIRS="$root/usr/share" \
  XDG_DATA_HOME="$out/home/.local/share" XENVIRONMENT="$out/xterm-resources" \
  "$gtk_launch" "$id" || fail "gtk-launch $id failed"

# Mapped, and named by its process (xterm sets that property just after).
window_shown() {
  window=$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -n 1) &&
    [ -n "$window" ] && terminal=$(xdotool getwindowpid "$window" 2>/dev/null)
}
wait_for 30 "terminal window" window_shown
xdotool windowfocus --sync "$window"

shows() { [ -f "$log" ] && grep -qF -- "$1" "$log"; }
wait_for 30 "first question" shows "$first_question"
xdotool type --delay 20 "20"
xdotool key Return
wait_for 30 "second question" shows "$last_question"
xdotool type --delay 20 "25"
xdotool key Return
wait_for 30 "pause" shows "$pause_prompt"
shows "$answer" ||
  fail "no answer for 2025"

# The program is xterm's child, asleep in the pause's wait for a key.
program=$(pgrep -P "$terminal" -x christmas_day) || fail "no program in the terminal"
# (The kernel names where it sleeps in select by a function that differs
# between kernels: poll_schedule_timeout on some, do_select on Linux 7.3.)
waits() { grep -qE '^(poll_schedule_timeout|do_select|core_sys_select)$' "/proc/$program/wchan" 2>/dev/null; }
wait_for 30 "wait for a key" waits
import -window "$window" "$out/pause.png"

xdotool key space
# Ended, whether or not its parent has reaped it yet.
alive() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat"; }
gone() { ! alive "$program" && ! alive "$terminal"; }
wait_for 30 "end of the program and its terminal" gone
terminal=""
no_window() { ! xdotool search --class xterm >/dev/null 2>&1; }
wait_for 30 "closed window" no_window
echo "the entry opened the program in xterm; it answered 2025, waited for a key and closed ($out/pause.png)"
