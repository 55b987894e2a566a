#!/usr/bin/env bash
# Start-up benchmark of the tool against a minimal Qt dialog built by the
# project (bench/MinimalDialog.cpp).
#
# For each program, over RUNS runs (default 15, after one warm-up run), it
# measures the time from process start until the program has painted its
# dialog for the first time (VANTREL_EXIT_AFTER_SHOW=1 makes it print that
# moment and end), and its peak resident memory (/usr/bin/time). The programs
# take turns, one run each per round. It prints the medians and the ratios
# tool / baseline; the targets are at most 1.3 for the time and 1.2 for the
# memory. For comparison it also measures the baseline opened at the tool's
# window size. With SAMPLES_DIR set, the samples ("<us> <KiB>" a line) are
# copied there (tool, base, big, and other). With OTHER_BIN set to the bin
# folder of another build of the tool (an earlier commit, say), that build
# takes its turn in every round too, for a before-and-after comparison made
# in one session.
#
# Runs on an X server: under xvfb-run when DISPLAY is not set, or with the
# offscreen platform when QT_QPA_PLATFORM=offscreen is set.
#
#   scripts/bench-startup.sh             # release build
#   PRESET=dev RUNS=30 scripts/bench-startup.sh
#   CONFIGURE_ARGS="-DVANTREL_WARNINGS_AS_ERRORS=OFF" scripts/bench-startup.sh
#   OTHER_BIN=/tmp/before/build/release/bin RUNS=60 scripts/bench-startup.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# quiet COMMAND...: runs a build step, showing its output only when it fails.
quiet() {
    local output
    if ! output=$("$@" 2>&1); then
        echo "$output" >&2
        return 1
    fi
}

PRESET="${PRESET:-release}"
RUNS="${RUNS:-15}"

if [ -z "${VANTREL_BENCH_INNER:-}" ]; then
    # shellcheck disable=SC2086  # CONFIGURE_ARGS: extra words for the configure step
    quiet cmake --preset "$PRESET" ${CONFIGURE_ARGS:-}
    quiet cmake --build --preset "$PRESET" --target vantrel vantrel_default_config vantrel_bench_minimal_dialog
    if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
        exec env VANTREL_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
fi

BIN="build/$PRESET/bin"
CONFIG="build/$PRESET/share/vantrel/confight.ini"
if [ ! -f "$CONFIG" ]; then
    echo "missing $CONFIG (the default configuration the build writes)" >&2
    exit 1
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# run_once COMMAND...: one run on a fresh configuration and module image;
# prints "<microseconds to first paint> <peak RSS KiB>".
run_once() {
    cp "$CONFIG" "$WORK/confight.ini"
    rm -f "$WORK/module.img"
    local start shown
    start=$(($(date +%s%N) / 1000))
    if ! VANTREL_EXIT_AFTER_SHOW=1 /usr/bin/time -f %M -o "$WORK/rss" "$@" \
        >/dev/null 2>"$WORK/stderr"; then
        cat "$WORK/stderr" >&2
        return 1
    fi
    shown=$(awk '$1 == "first-paint-us" { print $2 }' "$WORK/stderr")
    if [ -z "$shown" ]; then
        echo "no first paint reported by $1" >&2
        return 1
    fi
    echo "$((shown - start)) $(tail -n 1 "$WORK/rss")"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The programs run in turn, one run of each per round, so that a change of the
# machine's load during the benchmark (other builds, for instance) weighs on
# all of them alike; each gets one warm-up run first (file and font caches).
TOOL=("$BIN/vantrel" --simulate "$WORK/module.img" --config "$WORK/confight.ini")
run_once "${TOOL[@]}" >/dev/null
# The tool reports its window's size with the first paint.
read -r width height < <(awk '$1 == "window-size" { print $2, $3 }' "$WORK/stderr")
BASE=("$BIN/vantrel_bench_minimal_dialog")
BIG=("$BIN/vantrel_bench_minimal_dialog" "$width" "$height")
run_once "${BASE[@]}" >/dev/null
run_once "${BIG[@]}" >/dev/null
OTHER=()
if [ -n "${OTHER_BIN:-}" ]; then
    OTHER=("$OTHER_BIN/vantrel" --simulate "$WORK/module.img" --config "$WORK/confight.ini")
    run_once "${OTHER[@]}" >/dev/null
fi
: >"$WORK/tool" && : >"$WORK/base" && : >"$WORK/big" && : >"$WORK/other"
for ((i = 0; i < RUNS; i++)); do
    run_once "${TOOL[@]}" >>"$WORK/tool"
    run_once "${BASE[@]}" >>"$WORK/base"
    run_once "${BIG[@]}" >>"$WORK/big"
    if [ ${#OTHER[@]} -gt 0 ]; then
        run_once "${OTHER[@]}" >>"$WORK/other"
    fi
done

# quartiles: prints the first and third quartile of the numbers on stdin.
quartiles() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}

# medians FILE: prints "<median microseconds> <median peak RSS KiB> <time q1> <time q3>".
medians() {
    echo "$(cut -d' ' -f1 "$1" | median) $(cut -d' ' -f2 "$1" | median)" \
        "$(cut -d' ' -f1 "$1" | quartiles)"
}
read -r tool_us tool_kib tool_q1 tool_q3 < <(medians "$WORK/tool")
read -r base_us base_kib base_q1 base_q3 < <(medians "$WORK/base")
read -r big_us big_kib big_q1 big_q3 < <(medians "$WORK/big")
if [ -n "${SAMPLES_DIR:-}" ]; then
    cp "$WORK/tool" "$WORK/base" "$WORK/big" "$WORK/other" "$SAMPLES_DIR/"
fi

awk -v tu="$tool_us" -v tk="$tool_kib" -v bu="$base_us" -v bk="$base_kib" \
    -v gu="$big_us" -v gk="$big_kib" -v size="$width x $height" -v runs="$RUNS" \
    -v platform="${QT_QPA_PLATFORM:-xcb}" \
    -v spread="$tool_q1 $tool_q3 $base_q1 $base_q3 $big_q1 $big_q3" '
function row(name, us, kib, q1, q3) {
    printf "  %-34s %10.1f %14.1f   %5.1f-%.1f\n", name, us / 1000, kib / 1024, q1 / 1000, q3 / 1000
}
BEGIN {
    split(spread, q, " ")
    printf "process start to first paint, median of %d runs (%s)\n", runs, platform
    printf "  %-34s %10s %14s   %s\n", "", "time (ms)", "peak RSS (MiB)", "time q1-q3"
    row("vantrel", tu, tk, q[1], q[2])
    row("minimal Qt dialog (baseline)", bu, bk, q[3], q[4])
    tr = tu / bu; mr = tk / bk
    printf "  %-34s %10.2f %14.2f\n", "ratio vantrel / baseline", tr, mr
    printf "  %-34s %10s %14s\n", "target", "<= 1.30", "<= 1.20"
    printf "  %-34s %10s %14s\n", "result", (tr <= 1.3 ? "met" : "MISSED"), (mr <= 1.2 ? "met" : "MISSED")
    print ""
    printf "for comparison:\n"
    row("minimal dialog at " size " px", gu, gk, q[5], q[6])
    printf "  %-34s %10.2f %14.2f\n", "ratio vantrel / that", tu / gu, tk / gk
}'

if [ ${#OTHER[@]} -gt 0 ]; then
    read -r other_us other_kib other_q1 other_q3 < <(medians "$WORK/other")
    awk -v ou="$other_us" -v ok="$other_kib" -v bu="$base_us" -v bk="$base_kib" \
        -v q1="$other_q1" -v q3="$other_q3" -v dir="$OTHER_BIN" '
    BEGIN {
        printf "\nOTHER_BIN=%s:\n", dir
        printf "  %-34s %10.1f %14.1f   %5.1f-%.1f\n", "vantrel of OTHER_BIN", ou / 1000, ok / 1024, q1 / 1000, q3 / 1000
        printf "  %-34s %10.2f %14.2f\n", "ratio that / baseline", ou / bu, ok / bk
    }'
fi
