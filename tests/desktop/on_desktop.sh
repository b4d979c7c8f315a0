#!/usr/bin/env bash
# Runs a command on a desktop of its own: a virtual X server on a free
# display (1920 x 1080, a common laboratory screen) with a window manager,
# both ended afterwards.  The window manager is openbox, or the one named
# first by `--wm openbox|metacity|xfwm4` (those of the GNOME-style and Xfce
# desktops).  The command sees DISPLAY and QT_QPA_PLATFORM=xcb.
set -uo pipefail
wm_name=openbox
if [ "${1:-}" = "--wm" ]; then
  wm_name=${2:-}
  shift 2
fi
case "$wm_name" in
  openbox) wm_command=(openbox --sm-disable) ;;
  metacity) wm_command=(metacity) ;;
  # Xfce's window manager reads its settings over a session bus, which
  # lives as long as it does, and without a compositor it draws as on a
  # plain X server.
  xfwm4) wm_command=(dbus-run-session -- xfwm4 --compositor=off) ;;
  *) echo "unknown window manager '$wm_name' (openbox, metacity or xfwm4)" >&2; exit 2 ;;
esac
for tool in Xvfb "${wm_command[0]}" "$wm_name" xprop xwininfo xdpyinfo xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; scripts/deps installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb=""
wm=""
# The window manager ends with its X server, and a session bus started for
# it with the window manager.
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  if [ -n "$wm" ]; then
    for _ in $(seq 100); do
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null
  fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Waits, up to a minute however busy the machine, until a check holds.
await() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The server picks a free display and writes its number once it listens.
# It must not reset when its last client leaves: a client connecting during
# the reset (the window manager, just after the check below) is refused.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
if ! await test -s "$work/display"; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
if ! await xdpyinfo >/dev/null 2>&1; then
  echo "Xvfb on $DISPLAY takes no clients:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi

"${wm_command[@]}" >"$work/wm.log" 2>&1 &
wm=$!
# The window manager is ready once it has announced itself on the root.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
if ! await wm_ready; then
  echo "$wm_name did not start:" >&2
  cat "$work/wm.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8
"$@"
