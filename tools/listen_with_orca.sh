#!/usr/bin/env bash
# listen_with_orca.sh PAGE BROWSER [LOADS] [KEYS...]
# What a screen reader says of the page, for the release's checklist
# (docs/testing.md): Debian's Orca, speaking Italian with espeak-ng through
# speech-dispatcher (into a silent sound card), in BROWSER (firefox or
# chromium) under a display and a window manager of its own, in a D-Bus
# session of its own. The page's folder PAGE is served on this machine; it
# is loaded LOADS times (default 1), each in a fresh browser, and at the
# last load KEYS are typed as a visitor types them (xdotool key names, one
# by one, "wait<seconds>" to pause). For each load, every utterance Orca
# made, in order, as its debug log records it (Orca's --debug-file), but
# the echo of each key. Needs: apt-get install orca speech-dispatcher
# espeak-ng speech-dispatcher-espeak-ng at-spi2-core xvfb openbox xdotool
# dbus python3 libasound2-plugins, and firefox-esr or chromium.
#   tools/listen_with_orca.sh build/default/web/page firefox 5
#   tools/listen_with_orca.sh build/default/web/page chromium 1 a b Return 2 0 Return 2 5 Return x
set -euo pipefail
page=$(realpath "$1") browser=$2 loads=${3:-1}
shift $(($# < 3 ? $# : 3))
keys="$*"
for tool in orca Xvfb openbox xdotool dbus-run-session python3 speech-dispatcher; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; [ -n "${ORCA_LOGS:-}" ] && cp "$work"/orca-*.log "$ORCA_LOGS"/; rm -rf "$work"' EXIT
# Orca's and speech-dispatcher's own settings: Italian, espeak-ng, and a sound
# card that plays nothing (ALSA's null device), which a machine without one
# needs for the speech to go on at all.
mkdir -p "$work/home/.config/speech-dispatcher" "$work/firefox"
cp /etc/speech-dispatcher/speechd.conf "$work/home/.config/speech-dispatcher/"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\nDefaultLanguage "it"\n' \
  >>"$work/home/.config/speech-dispatcher/speechd.conf"
printf 'pcm.!default { type null }\n' >"$work/home/.asoundrc"
cat >"$work/firefox/user.js" <<'PREFS'
user_pref("datareporting.policy.firstRunURL", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("intl.accept_languages", "it-IT, it");
PREFS

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page" >/dev/null 2>&1 &
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# One load, in a session of its own: Orca first, then the browser on the
# page (the window manager gives the new window the focus), then the keys.
cat >"$work/session.sh" <<'SESSION'
set -u
work=$1 browser=$2 url=$3 log=$4 keys=$5
export HOME=$work/home GTK_MODULES=gail:atk-bridge GNOME_ACCESSIBILITY=1
export LANG=it_IT.UTF-8 LC_ALL=it_IT.UTF-8
openbox >/dev/null 2>&1 &
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null
orca --debug-file="$log" --replace >/dev/null 2>&1 &
for _ in $(seq 100); do grep -q "SPEECH OUTPUT" "$log" 2>/dev/null && break; sleep 0.2; done
case $browser in
  firefox) firefox-esr --no-remote --new-instance -profile "$work/firefox" "$url" >/dev/null 2>&1 & ;;
  chromium) chromium $( [ "$(id -u)" = 0 ] && echo --no-sandbox ) --force-renderer-accessibility \
    --user-data-dir="$work/chromium" --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --lang=it "$url" >/dev/null 2>&1 & ;;
esac
sleep 15
for key in $keys; do
  case $key in
    wait*) sleep "${key#wait}" ;;
    *) xdotool key --clearmodifiers "$key"; sleep 1 ;;
  esac
done
sleep 5
pkill -f firefox-esr; pkill -f "user-data-dir=$work/chromium"; sleep 1
pkill -INT -f "orca --debug-file=$log"; sleep 2
pkill -9 -f "speech-dispatcher.*$work"; pkill -f openbox
SESSION
for load in $(seq "$loads"); do
  rm -rf "$work/chromium" "$work/firefox"/sessionstore* "$work/home/.local/share/orca"
  typed=""
  [ "$load" = "$loads" ] && typed=$keys
  dbus-run-session -- bash "$work/session.sh" "$work" "$browser" "http://127.0.0.1:$port/" \
    "$work/orca-$load.log" "$typed" >/dev/null 2>&1 || true
  echo "== $browser, load $load${typed:+, typing: $typed}"
  # Each utterance on one line, however many lines Orca logged it on; the
  # echo of a key (one word and a blank) left out.
  awk '/ - SPEECH OUTPUT: / { sub(/^.* - SPEECH OUTPUT: \047/, ""); said = $0; open = 1 }
    open && said != $0 { line = $0; sub(/^ +/, "", line); said = said " / " line }
    open && /\047 ?\{\047established/ { sub(/\047 ?\{.*$/, "", said); print said; open = 0 }' \
    "$work/orca-$load.log" | grep -v '^[^ ]* $' || true
done
