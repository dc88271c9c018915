#!/usr/bin/env bash
# A run recorded in the game's window under a virtual X display, with real key and mouse events
# sent by xdotool, then replayed headless: the two event logs must be the same, byte for byte.
#
#   record_replay.sh GAME OUT
set -euo pipefail
game=$1
out=$2

. "$(dirname "$0")/window_tools.sh"

rm -rf "$out"
mkdir -p "$out/window-data" "$out/replay-data"
cd "$out"

# A display of its own, chosen by the server, so that runs side by side never meet.
Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp 5> display > /dev/null 2> xvfb.stderr &
xvfb=$!
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do
    grep -q '^[0-9]' display 2>/dev/null && break
    sleep 0.1
done
grep -q '^[0-9]' display || { echo "Xvfb gave no display"; cat xvfb.stderr; exit 1; }
export DISPLAY=":$(head -n1 display)"


ALSOFT_DRIVERS=null "$game" --record run.play --scene Episode_1 --seed 4242 \
    --data-dir window-data --events window.jsonl 2> window.stderr &
pid=$!

# Waits until FILE has COUNT lines matching PATTERN: the game runs slower than the wall clock on a
# busy machine, so each step waits for the game to show it is ready rather than for a time.
await() {
    local pattern=$1 count=$2 file=$3
    for _ in $(seq 1 300); do
        local n
        n=$(grep -c -- "$pattern" "$file" 2>/dev/null || true)
        [ "${n:-0}" -ge "$count" ] && return 0
        kill -0 "$pid" 2>/dev/null || { echo "the game ended early"; cat window.stderr; exit 1; }
        sleep 0.1
    done
    echo "the game never showed '$pattern' in $file"
    cat window.stderr
    exit 1
}

await '"kind":"scene"' 1 window.jsonl
window=$(xdotool search --name '^Vorgatha$' | head -n1)
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The last value the run saved under KEY, "" before it saved one.
saved() { grep "\"key\":\"$1\"" window.jsonl | tail -n1 | sed -E 's/.*"value":"?([^"}]*)"?}.*/\1/'; }

# Close the intro with the mouse (clicking until its button has come up), walk up the path, look
# about, pause, turn the captions on in the Options panel with the mouse, resume and walk on with
# them, interact, and leave through the pause menu's Quit, as a player would.
for _ in $(seq 1 100); do
    xdotool mousemove --window "$window" 640 617 click 1
    sleep 0.3
    grep -q '"level_start"' window.jsonl && break
done
await '"level_start"' 1 window.jsonl
xdotool keydown w; sleep 1.2; xdotool keyup w
xdotool mousemove_relative -- 60 0; sleep 0.2
xdotool mousemove_relative -- -30 10; sleep 0.2
xdotool keydown d; sleep 0.4; xdotool keyup d
xdotool key Escape
await '"timescale","value":0.0' 1 window.jsonl
# The bar's Options, clicked until the panel's controls are up (the pointer is freed for the menu
# a frame after the pause, and a click before that turns the view instead).
for _ in $(seq 1 20); do
    grep -q 'Options panel/Panel/Captions' window.jsonl && break
    xdotool mousemove --window "$window" 174 288 click 1
    sleep 0.6
done
await 'Options panel/Panel/Captions' 1 window.jsonl
sleep 0.5
# The captions' row, clicked until it has saved "on" (a click while the panel still fades in is
# lost).
for _ in $(seq 1 20); do
    [ "$(saved captions)" = on ] && break
    xdotool mousemove --window "$window" 560 147 click 1
    sleep 0.6
done
[ "$(saved captions)" = on ] || { echo "the captions' row never saved on"; exit 1; }
# Escape leaves the panel and the pause menu at once.
xdotool key Escape
await '"timescale","value":1.0' 1 window.jsonl
xdotool keydown w; sleep 1; xdotool keyup w
await '"kind":"caption"' 1 window.jsonl
xdotool key e; sleep 0.5
xdotool key Escape
await '"timescale","value":0.0' 2 window.jsonl
# Quit, clicked until the game has ended (a click in the frame before the pointer is freed is
# lost).
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool mousemove --window "$window" 640 398 click 1 2>/dev/null || true
    sleep 0.6
done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "the pause menu's Quit did not end the game"
    exit 1
fi
wait "$pid"

grep -q '^hold W$' run.play || { echo "the recording has no key held"; cat run.play; exit 1; }
grep -q '^mouse down left$' run.play || { echo "the recording has no click"; cat run.play; exit 1; }
grep -q '"kind":"caption"' window.jsonl || { echo "no caption was shown"; exit 1; }

SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$game" --headless --play run.play --seed 4242 \
    --data-dir replay-data --events replay.jsonl 2> replay.stderr
if ! cmp window.jsonl replay.jsonl; then
    diff window.jsonl replay.jsonl | head -20
    exit 1
fi
echo "recorded $(grep -c . run.play) lines; window and replay logs match ($(wc -l < window.jsonl) events)"
