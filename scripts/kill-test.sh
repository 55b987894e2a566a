#!/usr/bin/env bash
# Kills vantrel-cli with SIGKILL at random moments while it writes a file, and
# checks that every file it writes is afterwards byte for byte either the old
# or the new version, and that no temporary file stays beside it.
#
# Five writers, each RUNS times (default 1000):
#   config  vantrel-cli --config F config set int KeyNum 12   (F: several lines)
#   image   vantrel-cli --simulate IMG write-key 5 --type 0 --code 00 2A
#   record  the same kind of write-key, with a record (modules.yaml) that holds
#           all 64 slots, so that rewriting it takes measurable time
#   export  vantrel-cli --simulate IMG export OUT, OUT holding an earlier export
#   apply   vantrel-cli --simulate IMG apply P, P giving all 64 keys other
#           actions than the image and the record hold
#
# Every run starts from the same files (the "old" versions). The "new" versions
# come from running the command to completion beforehand. Each run kills the
# command after a random delay between 0 and 2 x its median duration, which is
# measured first and kept up to date by complete runs in between (the load of
# the machine changes it). Every file the command may write is checked
# (a write-key writes the image and the record). After a SIGKILL a "NAME.lock"
# file may stay behind: it is harmless (the lock is taken with flock, which
# dies with the process, and the next writer takes it over and removes it), so
# it is counted, not failed, and left in place for the next run to take over.
#
# apply first takes out of the record what it is about to overwrite, then
# writes the image, then records what it wrote: its record may also be found
# in that middle state (the module's entry holding no key), which is counted.
# After every apply, killed or not, the record's claims are checked against
# the image: every key record and parameter byte that an export of the record
# would write (apply --dry-run of it) must be what the image holds.
#
#   scripts/kill-test.sh                      # RUNS=1000
#   RUNS=50 scripts/kill-test.sh              # a quick try
#   WRITERS="config export" RUNS=200 scripts/kill-test.sh
#   KEEP=/tmp/torn scripts/kill-test.sh       # copy torn files and temporaries there
#   WRITERS=control RUNS=50 scripts/kill-test.sh   # must fail: see setup_control
#
# Environment: VANTREL_CLI (default build/release/bin/vantrel-cli, else
# build/dev/bin/vantrel-cli), RUNS, WRITERS, MEASURE (complete runs the
# median is taken over, default 15), TIMING_EVERY (one more complete, timed
# run after every this many killed ones, default 10), SEED (for $RANDOM), KEEP.
# Exit status 0 when no file was torn, missing or empty, every temporary a
# killed run left was removed by the next write and the record never claimed
# what the image did not hold; 1 otherwise.
set -euo pipefail

# shellcheck source=scripts/lib/stress-setup.sh
source "$(dirname "$0")/lib/stress-setup.sh"
RUNS="${RUNS:-1000}"
MEASURE="${MEASURE:-15}"
TIMING_EVERY="${TIMING_EVERY:-10}"
WRITERS="${WRITERS:-config image record export apply}"
SEED="${SEED:-$$}"
RANDOM=$SEED

# A pipe nobody writes to: `read -t` on it sleeps without a busy loop and
# without starting a process.
exec {NAP_FD}<> <(:)
nap_us() {
    local us=$1 seconds
    if [ "$us" -gt 0 ]; then
        printf -v seconds '%d.%06d' $((us / 1000000)) $((us % 1000000))
        read -r -t "$seconds" -u "$NAP_FD" || true
    fi
}

now_us() {
    local t=$EPOCHREALTIME
    echo $((10#${t/./}))
}

ms() {  # microseconds as milliseconds with one decimal
    echo "$(($1 / 1000)).$((($1 % 1000) / 100))"
}

random_below() {  # random_below N: 0 .. N-1
    echo $((((RANDOM << 15) | RANDOM) % $1))
}

cli() {
    "$CLI" "$@" >/dev/null 2>&1
}

# --- the writers -----------------------------------------------------------
# setup_W DIR prepares the old state in DIR and sets CMD (the command),
# WATCHED (the files it may write, the first one being the one it is about)
# and FOLDERS (where temporaries would appear). It may set MIDDLE, a function
# that tells whether a watched file that is neither old nor new is in a state
# the command passes through on purpose, and AFTER, a function run after
# every run that fails when the files disagree.

# Keyboard actions for the 64 slots, so that the record holds 64 entries in
# the action vocabulary.
fill_all_slots() {
    local image=$1 slot
    local -a keys=(enter esc delete back insert home end tab caps pgup pgdn space up down left right)
    local -a letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
    for slot in $(seq 1 64); do
        case $((slot % 3)) in
            0) cli --simulate "$image" write-key "$slot" keyboard --ctrl --alt --key "${keys[slot % 16]}" ;;
            1) cli --simulate "$image" write-key "$slot" keyboard --shift --char "${letters[slot % 26]}" ;;
            2) cli --simulate "$image" write-key "$slot" keyboard --win --ctrl --fn $((slot % 12 + 1)) ;;
        esac
    done
}

setup_config() {
    local dir=$1
    cli --config "$dir/confight.ini" config set int KeyNum 8
    cli --config "$dir/confight.ini" config set int KeyDelay 40
    cli --config "$dir/confight.ini" config set-text String man abc
    cli --config "$dir/confight.ini" config set-text String phone 0123456789
    cli --config "$dir/confight.ini" config set-text String www www.example.com
    CMD=("$CLI" --config "$dir/confight.ini" config set int KeyNum 12)
    WATCHED=("$dir/confight.ini")
    FOLDERS=("$dir")
}

setup_image() {
    local dir=$1
    export XDG_DATA_HOME="$dir/data"
    cli --simulate "$dir/module.img" write-key 1 --type 0 --code 00 04
    CMD=("$CLI" --simulate "$dir/module.img" write-key 5 --type 0 --code 00 2A)
    WATCHED=("$dir/module.img" "$dir/data/vantrel/modules.yaml")
    FOLDERS=("$dir" "$dir/data/vantrel")
}

setup_record() {
    local dir=$1
    export XDG_DATA_HOME="$dir/data"
    fill_all_slots "$dir/module.img"
    CMD=("$CLI" --simulate "$dir/module.img" write-key 7 keyboard --ctrl --shift --key enter)
    WATCHED=("$dir/data/vantrel/modules.yaml" "$dir/module.img")
    FOLDERS=("$dir/data/vantrel" "$dir")
}

setup_export() {
    local dir=$1
    export XDG_DATA_HOME="$dir/data"
    fill_all_slots "$dir/module.img"
    cli --simulate "$dir/module.img" export "$dir/profile.yaml"
    # The record changes after that export, so the next one differs from it.
    cli --simulate "$dir/module.img" write-key 9 --type 0 --code 00 77
    CMD=("$CLI" --simulate "$dir/module.img" export "$dir/profile.yaml")
    WATCHED=("$dir/profile.yaml" "$dir/data/vantrel/modules.yaml" "$dir/module.img")
    FOLDERS=("$dir" "$dir/data/vantrel")
}

setup_apply() {
    local dir=$1 key
    export XDG_DATA_HOME="$dir/data"
    fill_all_slots "$dir/module.img"
    {
        echo "keys:"
        for key in $(seq 1 64); do
            echo "  $key: {gamepad: {button: $((key % 8 + 1))}}"
        done
    } >"$dir/profile.yaml"
    CMD=("$CLI" --simulate "$dir/module.img" apply "$dir/profile.yaml")
    WATCHED=("$dir/module.img" "$dir/data/vantrel/modules.yaml")
    FOLDERS=("$dir" "$dir/data/vantrel")
    MIDDLE=record_set_aside
    AFTER=record_claims_in_image
}

# The record in the middle of an apply: it reads, and the module's entry holds
# no key (every key of the profile differs from what the record held).
record_set_aside() {
    local text
    [ "$1" = "${WATCHED[1]}" ] || return 1
    text=$("$CLI" --lang en --simulate "${WATCHED[0]}" export - 2>/dev/null) || return 1
    ! grep -qE '^  [0-9]+: ' <<<"$text"
}

# Whatever the record says the module holds, the image holds: each key record
# and each parameter byte that applying an export of the record would write.
record_claims_in_image() {
    local image=${WATCHED[0]} profile="$STATE/claims.yaml" plan line a i
    local -a bytes=() memory=()
    if ! "$CLI" --lang en --simulate "$image" export "$profile" >/dev/null 2>"$STATE/claims.err"; then
        grep -q '^Nothing is recorded' "$STATE/claims.err" && return 0
        CLAIMS_PROBLEM="the record cannot be exported: $(head -1 "$STATE/claims.err")"
        return 1
    fi
    plan=$("$CLI" --lang en apply "$profile" --dry-run 2>/dev/null) || {
        CLAIMS_PROBLEM="the export of the record does not apply"
        return 1
    }
    # shellcheck disable=SC2207  # od prints numbers only
    memory=($(od -An -v -tx1 "$image" | tr 'a-f' 'A-F'))
    while IFS= read -r line; do
        if [[ $line =~ ^KEY-[0-9]+:\ address\ ([0-9]+):\ (([0-9A-F]{2}\ ?){3}) ]] ||
            [[ $line =~ ^parameters:\ address\ ([0-9]+):\ ((([0-9A-F]{2}|--)\ ?){12}) ]]; then
            a=${BASH_REMATCH[1]}
            read -r -a bytes <<<"${BASH_REMATCH[2]}"
            for i in "${!bytes[@]}"; do
                if [ "${bytes[i]}" != "--" ] && [ "${bytes[i]}" != "${memory[a + i]}" ]; then
                    CLAIMS_PROBLEM="the record claims ${line%%  *}, the image holds ${memory[*]:a:${#bytes[@]}}"
                    return 1
                fi
            done
        fi
    done <<<"$plan"
}

# A writer that rewrites the file in place in two steps and keeps a "NAME.new"
# meanwhile: not part of the tool, it shows that the checks above see torn
# files and temporaries (WRITERS=control; it must fail).
setup_control() {
    local dir=$1
    setup_config "$dir"
    local text
    text="$(cat "$dir/confight.ini")
[control]
written=in place"
    # shellcheck disable=SC2016  # expanded by the inner shell
    CMD=(bash -c 'printf %s "$1" >"$2.new"; printf %s "${1:0:40}" >"$2"; sleep 0.004
                  printf %s "${1:40}" >>"$2"; rm -f "$2.new"' control "$text" "$dir/confight.ini")
}

# --- one writer ------------------------------------------------------------

# timed_run: one complete run from the old files; its duration (us) goes to
# TIMES, which keeps the last MEASURE.
timed_run() {
    local start
    restore
    start=$(now_us)
    "${CMD[@]}" >/dev/null 2>&1
    TIMES+=($(($(now_us) - start)))
    if [ ${#TIMES[@]} -gt "$MEASURE" ]; then
        TIMES=("${TIMES[@]:1}")
    fi
}

median_time() {
    printf '%s\n' "${TIMES[@]}" | sort -n | sed -n "$((${#TIMES[@]} / 2 + 1))p"
}

restore() {
    local f
    for f in "${WATCHED[@]}"; do
        cp "$STATE/old/$(basename "$f")" "$f"
    done
}

snapshot() {  # snapshot NAME: copies the watched files to STATE/NAME
    local f
    mkdir -p "$STATE/$1"
    for f in "${WATCHED[@]}"; do
        cp "$f" "$STATE/$1/$(basename "$f")"
    done
}

# Names of the temporaries the tool makes (".NAME.XXXX.tmp") and of those
# older versions made ("NAME.new", "NAME.tmp").
leftovers() {  # leftovers PATTERN...: the matching files in FOLDERS
    local -a names=()
    local pattern
    for pattern in "$@"; do
        [ ${#names[@]} -eq 0 ] || names+=(-o)
        names+=(-name "$pattern")
    done
    find "${FOLDERS[@]}" -maxdepth 1 -type f \( "${names[@]}" \) 2>/dev/null
}

FAILED=0
declare -a REPORT=()

run_writer() {
    local writer=$1
    local dir="$WORK/$writer"
    STATE="$WORK/$writer.state"
    mkdir -p "$dir" "$STATE"
    export XDG_DATA_HOME="$HOME/.local/share"
    MIDDLE=""
    AFTER=""
    "setup_$writer" "$dir"
    local f
    for f in "${WATCHED[@]}"; do
        if [ ! -s "$f" ]; then
            echo "$writer: setup did not produce $f" >&2
            exit 2
        fi
    done
    snapshot old

    # The new versions, from two complete runs that must agree.
    local status
    "${CMD[@]}" >/dev/null 2>"$STATE/err" || { echo "$writer: ${CMD[*]} failed:" >&2; cat "$STATE/err" >&2; exit 2; }
    snapshot new
    restore
    "${CMD[@]}" >/dev/null 2>&1
    for f in "${WATCHED[@]}"; do
        if ! cmp -s "$f" "$STATE/new/$(basename "$f")"; then
            echo "$writer: two complete runs of ${CMD[*]} wrote different $(basename "$f")" >&2
            exit 2
        fi
    done
    if cmp -s "$STATE/old/$(basename "${WATCHED[0]}")" "$STATE/new/$(basename "${WATCHED[0]}")"; then
        echo "$writer: the command does not change $(basename "${WATCHED[0]}")" >&2
        exit 2
    fi

    # The command's typical duration: the median of the last MEASURE complete
    # runs. The machine's load changes (and with it the time the disk takes
    # to flush), so every TIMING_EVERY-th run is such a complete run, not
    # killed and not counted.
    TIMES=()
    local i
    for ((i = 0; i < MEASURE; i++)); do
        timed_run
    done
    local median median_low median_high
    median=$(median_time)
    median_low=$median
    median_high=$median
    restore
    leftovers '*.tmp' '*.new' '*.lock' | xargs -r rm -f

    local runs=0 killed=0 finished=0 failed=0 old=0 new=0 torn=0 others_torn=0
    local temps=0 kept=0 locks=0 stale_taken=0 shown=0 delay lock_before launched killed_at
    local middle=0 claims_wrong=0
    local -a found
    for ((i = 0; i < RUNS; i++)); do
        if [ "$i" -gt 0 ] && [ $((i % TIMING_EVERY)) -eq 0 ]; then
            timed_run
            median=$(median_time)
            [ "$median" -ge "$median_low" ] || median_low=$median
            [ "$median" -le "$median_high" ] || median_high=$median
        fi
        restore
        lock_before=$(leftovers '*.lock' | wc -l)
        delay=$(random_below $((2 * median + 1)))
        launched=$EPOCHREALTIME
        "${CMD[@]}" >/dev/null 2>&1 &
        local pid=$!
        nap_us "$delay"
        kill -9 "$pid" 2>/dev/null || true
        killed_at=$EPOCHREALTIME
        # What the delay came to (the shell may wait for a processor as well).
        delay=$((10#${killed_at/./} - 10#${launched/./}))
        status=0
        wait "$pid" 2>/dev/null || status=$?
        runs=$((runs + 1))
        case $status in
            0) finished=$((finished + 1)); [ "$lock_before" -eq 0 ] || stale_taken=$((stale_taken + 1)) ;;
            137) killed=$((killed + 1)) ;;
            *) failed=$((failed + 1)) ;;
        esac

        local first=1 state
        for f in "${WATCHED[@]}"; do
            local name
            name=$(basename "$f")
            if cmp -s "$f" "$STATE/old/$name"; then
                state=old
            elif cmp -s "$f" "$STATE/new/$name"; then
                state=new
            elif [ -n "$MIDDLE" ] && "$MIDDLE" "$f"; then
                state=middle
                middle=$((middle + 1))
            else
                state=torn
                FAILED=1
                shown=$((shown + 1))
                if [ "$shown" -le 5 ]; then
                    local size="missing"
                    [ -e "$f" ] && size="$(stat -c %s "$f") bytes"
                    echo "$writer run $i: $name is neither the old nor the new version" \
                         "($size; killed after ${delay} us, exit $status)" >&2
                fi
                if [ -n "${KEEP:-}" ]; then
                    mkdir -p "$KEEP"
                    cp "$f" "$KEEP/$writer.$i.$name" 2>/dev/null || true
                fi
            fi
            if ((first)); then
                case $state in
                    old) old=$((old + 1)) ;;
                    new) new=$((new + 1)) ;;
                    torn) torn=$((torn + 1)) ;;
                esac
            elif [ "$state" = torn ]; then
                others_torn=$((others_torn + 1))
            fi
            first=0
        done
        if [ -n "$AFTER" ] && ! "$AFTER"; then
            claims_wrong=$((claims_wrong + 1))
            FAILED=1
            if [ "$claims_wrong" -le 5 ]; then
                echo "$writer run $i: $CLAIMS_PROBLEM (killed after ${delay} us, exit $status)" >&2
            fi
        fi

        # A kill in the few microseconds between naming the new file and the
        # rename leaves it behind; the next write of the file must remove it.
        mapfile -t found < <(leftovers '*.tmp' '*.new')
        if [ ${#found[@]} -gt 0 ]; then
            temps=$((temps + 1))
            if [ -n "${KEEP:-}" ]; then
                mkdir -p "$KEEP"
                cp "${found[@]}" "$KEEP/" 2>/dev/null || true
            fi
            "${CMD[@]}" >/dev/null 2>&1 || true
            mapfile -t found < <(leftovers '*.tmp' '*.new')
            if [ ${#found[@]} -gt 0 ]; then
                kept=$((kept + 1))
                FAILED=1
                if [ "$kept" -le 3 ]; then
                    echo "$writer run $i: temporary still there after the next write" \
                         "(killed after ${delay} us, exit $status): ${found[*]#"$WORK/"}" >&2
                fi
                rm -f "${found[@]}"
            fi
        fi
        if [ "$(leftovers '*.lock' | wc -l)" -gt 0 ]; then
            locks=$((locks + 1))
        fi
    done
    REPORT+=("$(printf '%-7s %5d %6d %6d %5d %5d %11d %6d %10d %10d %9d %12d  %s' \
        "$writer" "$runs" "$killed" "$finished" "$old" "$new" "$torn" "$others_torn" \
        "$temps" "$kept" "$locks" "$stale_taken" "$(ms "$median_low")-$(ms "$median_high") ms")")
    if [ "$failed" -gt 0 ]; then
        REPORT+=("        ($failed runs ended with an exit status other than 0 or SIGKILL)")
    fi
    if [ -n "$MIDDLE" ]; then
        REPORT+=("        (the record in the middle state after $middle runs)")
    fi
    if [ -n "$AFTER" ]; then
        REPORT+=("        (the record claimed what the image did not hold after $claims_wrong runs)")
    fi
}

echo "vantrel-cli: $CLI"
echo "work folder: $WORK, RUNS=$RUNS, SEED=$SEED"
started=$(now_us)
for writer in $WRITERS; do
    case $writer in
        config | image | record | export | apply | control) run_writer "$writer" ;;
        *) echo "unknown writer $writer (config, image, record, export, apply, control)" >&2; exit 2 ;;
    esac
done
elapsed=$((($(now_us) - started) / 1000000))

echo
echo "writer   runs killed finish   old   new torn/empty others  temps-left temps-kept locks-left stale-taken"
printf '%s\n' "${REPORT[@]}"
echo
echo "old/new/torn: the file the writer is about (first column); others: torn copies of the"
echo "other files it writes. temps-left: runs after which a temporary (*.tmp, *.new) stood"
echo "beside a file (killed between naming it and the rename); temps-kept: of those, still"
echo "there after the next complete write of the file (must be 0). locks-left: runs after which a NAME.lock stood there (harmless; left for"
echo "the next run). stale-taken: completed runs that started with such a lock file present."
echo "last column: the range of the median duration the delays were drawn against."
echo "apply: the record's middle state and its claims, checked against the image after every run."
echo "elapsed: ${elapsed} s"
if [ "$FAILED" -ne 0 ]; then
    echo "FAILED: torn or missing files, temporaries the next write did not remove, or a record" \
         "that claimed what the image did not hold" >&2
    exit 1
fi
echo "OK"
