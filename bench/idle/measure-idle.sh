#!/bin/bash
# Measures CPU time and resident memory of a program over a minute with
# nothing copied. Usage: measure-idle.sh LABEL SECONDS COMMAND...
# Runs on the current $DISPLAY; counts the program and all its children.
set -uo pipefail
label=$1
seconds=$2
shift 2

tree() {
    local pid=$1
    echo "$pid"
    for child in $(pgrep -P "$pid"); do tree "$child"; done
}

# CPU time in nanoseconds of every thread of the program and its children.
cpu_ns() {
    local total=0
    for pid in $(tree "$1"); do
        for task in /proc/"$pid"/task/*/schedstat; do
            [ -r "$task" ] || continue
            total=$((total + $(cut -d' ' -f1 "$task")))
        done
    done
    echo "$total"
}

rss_kb() {
    local total=0
    for pid in $(tree "$1"); do
        local kb
        kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        total=$((total + ${kb:-0}))
    done
    echo "$total"
}

"$@" >/dev/null 2>&1 &
pid=$!
sleep 5 # settle after start-up
start=$(cpu_ns "$pid")
sleep "$seconds"
end=$(cpu_ns "$pid")
rss=$(rss_kb "$pid")
for p in $(tree "$pid" | tac); do kill "$p" 2>/dev/null; done
wait "$pid" 2>/dev/null
awk -v l="$label" -v t=$((end - start)) -v s="$seconds" -v r="$rss" \
    'BEGIN { printf "  %-16s CPU %8.1f ms in %d s (%.3f%%)   resident %7.1f MB\n", l, t / 1e6, s, t / 1e7 / s, r / 1024 }'
