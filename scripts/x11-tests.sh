#!/usr/bin/env bash
# Runs the tests labelled x11 on a real X server: for each screen size a
# private Xvfb on a free display with openbox as the window manager, the
# tests on the xcb platform (real key presses through xdotool, layouts
# through setxkbmap), then the server and the window manager are stopped,
# also when a test fails or the script is interrupted.
# Usage: scripts/x11-tests.sh [build-folder]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
screens=(1280x1024x24 1024x768x24)

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""

# The window manager goes first, while its server is still there.
stop_server() {
    local pid
    for pid in $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    wm_pid=""
    xvfb_pid=""
}
trap 'stop_server; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# Starts Xvfb on the first free display (it writes the number once it
# accepts connections) and openbox on it; sets DISPLAY.
start_server() {
    local screen=$1 number=""
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        number=$(cat "$work/display")
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$number"
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    # openbox owns the window manager selection once it manages the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    return 1
}

for screen in "${screens[@]}"; do
    echo "== x11 tests on a ${screen%x*} screen"
    start_server "$screen"
    ORVELO_X11_TIER=1 QT_QPA_PLATFORM=xcb ctest --test-dir "$build" -L x11 --output-on-failure
    stop_server
done
