#!/usr/bin/env bash
# The game in a real window on a virtual X display of its own, played with real key presses and
# mouse clicks: the intro closed with a click, a walk, the pause menu opened with Escape and left
# with a click, then Quit. Each step is checked in the event log: the pointer freed while a screen
# with controls is up and captured in play ("pointer"), the level start, footsteps ("step"), the
# time scale. The terminal stays quiet throughout.
#
#   intro_walk_pause.sh GAME OUT_DIR
#
# Exits 0 when every step passed, 1 naming the step that did not, 77 (skipped) when Xvfb or
# xdotool is not installed.
set -u

game=$1
out=$2
step_seconds=30

. "$(dirname "$0")/window_tools.sh"

rm -rf "$out"
mkdir -p "$out/data"
events="$out/events.jsonl"
: > "$events"

xvfb_pid=
game_pid=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2> /dev/null
        wait "$game_pid" 2> /dev/null
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
    wait 2> /dev/null
}
trap cleanup EXIT

fail() {
    echo "window test: $*" >&2
    echo "window test: the event log is $events; the game's output is in $out" >&2
    exit 1
}

# Xvfb picks a display number nobody uses and writes it once it accepts connections.
exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp > "$out/xvfb.txt" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
[ -s "$out/display" ] || fail "Xvfb did not start (see $out/xvfb.txt)"
export DISPLAY=":$(head -n 1 "$out/display")"

SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null "$game" --scene Episode_1 --seed 1 \
    --data-dir "$out/data" --events "$events" > "$out/stdout.txt" 2> "$out/stderr.txt" &
game_pid=$!

seen=0
# Waits for a line of the event log after those already looked at that matches the pattern (an
# extended regular expression), and makes it the last one looked at.
expect_line() {
    local what=$1 pattern=$2
    for _ in $(seq $((step_seconds * 10))); do
        local found
        found=$(tail -n +$((seen + 1)) "$events" | grep -n -m 1 -E "$pattern")
        if [ -n "$found" ]; then
            seen=$((seen + ${found%%:*}))
            line=${found#*:}
            return 0
        fi
        kill -0 "$game_pid" 2> /dev/null || fail "$what: the game ended (see $out/stderr.txt)"
        sleep 0.1
    done
    fail "$what: no line matching $pattern within ${step_seconds} s"
}

# Clicks a control the last pointer line lists, where that line says it can be clicked.
click() {
    local path=$1 at
    at=$(sed -n "s|.*\"path\":\"$path\",\"at\":\[\([0-9]*\),\([0-9]*\)\].*|\1 \2|p" <<< "$line")
    [ -n "$at" ] || fail "no $path among the controls shown: $line"
    # The window lets go of the pointer a frame or so after it says so, and may put the cursor
    # back where it was then: the pointer is moved after that, and again just before the click.
    sleep 0.5
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at
    sleep 0.3
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at
    sleep 0.2
    xdotool click 1
}

window=$(timeout "$step_seconds" xdotool search --sync --onlyvisible --name '^Vorgatha$' | head -n 1)
[ -n "$window" ] || fail "no window named Vorgatha appeared"
xdotool windowfocus --sync "$window" 2> /dev/null || true

expect_line "the intro's button frees the pointer" '"kind":"pointer","free":true.*"/Intro/Close"'
click /Intro/Close
expect_line "the click closes the intro" '"name":"level_start"'
expect_line "play captures the pointer" '"kind":"pointer","free":false'

xdotool keydown w
sleep 2
xdotool keyup w
expect_line "W walks" '"kind":"step"'

xdotool key Escape
expect_line "Escape pauses" '"kind":"timescale","value":0'
expect_line "the pause menu frees the pointer" '"kind":"pointer","free":true.*"/Pause menu/Menu/Panel/Resume"'
click "/Pause menu/Menu/Panel/Resume"
expect_line "Resume goes on" '"kind":"timescale","value":1'
expect_line "play captures the pointer again" '"kind":"pointer","free":false'

xdotool key Escape
expect_line "the pause menu again" '"kind":"pointer","free":true.*"/Pause menu/Menu/Panel/Quit"'
click "/Pause menu/Menu/Panel/Quit"
for _ in $(seq $((step_seconds * 10))); do
    kill -0 "$game_pid" 2> /dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2> /dev/null && fail "Quit did not end the game"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with exit code $status"
[ -s "$out/stderr.txt" ] && fail "the terminal was not quiet: $(head -c 400 "$out/stderr.txt")"
echo "window test: the intro closed with a click, walked, paused with Escape, resumed and quit with clicks"
exit 0
