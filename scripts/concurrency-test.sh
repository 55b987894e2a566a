#!/usr/bin/env bash
# Runs several vantrel-cli processes at the same moment against one virtual
# module image, one configuration file and one record, and checks that no
# process loses another's update.
#
# Each of ROUNDS rounds (default 200) picks P between 2 and 8 (or P=N fixed)
# and starts 2 x P processes that all wait on one start signal (a line each
# from a FIFO) and are then released together:
#   - P writers of different key slots of the shared image
#       vantrel-cli --simulate IMG write-key SLOT --type 0 --code 00 XX
#     (each also records its slot in the shared record, modules.yaml), with a
#     code byte that differs from the slot's previous one and from the other
#     writers' bytes;
#   - P setters of different keys of the shared configuration (keys the tool
#     itself does not read, hence --any)
#       vantrel-cli --config F config set --any int K<i> VALUE
# After each round it compares the whole state with what the successful
# commands wrote since the start: the 256 bytes of the image (read directly),
# every value set so far (config get), the [String] and [int] values set up
# at the start, and every slot recorded so far (export - of the record, which
# must still parse). A command that failed may or may not have written (its
# slot may hold either value); when it did write, that is counted. A write-key
# that says its write was not recorded leaves its slot's record open. Every
# command must succeed: one that fails or is refused, or a write that is not
# recorded, fails the test as a lost update does.
#
#   scripts/concurrency-test.sh                # ROUNDS=200
#   ROUNDS=20 scripts/concurrency-test.sh      # a quick try
#   P=8 ROUNDS=50 scripts/concurrency-test.sh  # always 8 + 8 processes
#   CONTROL=1 ROUNDS=20 scripts/concurrency-test.sh
#       must fail: each process writes a copy of the shared file and moves it
#       over the file afterwards, without a lock, so updates get lost (and the
#       record names the copies); this shows that the checks see lost updates
#
# Environment: VANTREL_CLI (default build/release/bin/vantrel-cli, else
# build/dev/bin/vantrel-cli), ROUNDS, P, SEED (for $RANDOM), CONTROL.
# Exit status 0 when every command succeeded and nothing was lost or damaged;
# 1 otherwise.
set -euo pipefail

# shellcheck source=scripts/lib/stress-setup.sh
source "$(dirname "$0")/lib/stress-setup.sh"
ROUNDS="${ROUNDS:-200}"
FIXED_P="${P:-}"
if [ -n "$FIXED_P" ] && { [ "$FIXED_P" -lt 2 ] || [ "$FIXED_P" -gt 8 ]; }; then
    echo "P must lie between 2 and 8" >&2
    exit 2
fi
SEED="${SEED:-$$}"
RANDOM=$SEED
CONTROL="${CONTROL:-}"

IMG="$WORK/module.img"
CFG="$WORK/confight.ini"
RECORD_DIR="$XDG_DATA_HOME/vantrel"

now_us() {
    local t=$EPOCHREALTIME
    echo $((10#${t/./}))
}

random_below() {  # random_below N: 0 .. N-1
    echo $((((RANDOM << 15) | RANDOM) % $1))
}

# The start signal: a FIFO held open for reading and writing by this shell,
# so that opening it never blocks and it never reports an end. Every waiting
# process reads one line from it; one write releases them all.
mkfifo "$WORK/start"
exec {GO}<>"$WORK/start"
# A pipe nobody writes to: `read -t` on it sleeps without starting a process.
exec {NAP_FD}<> <(:)

# --- the state every successful command has produced so far ----------------

declare -a IMAGE=()         # the 256 bytes (decimal) the image must hold
declare -A IMAGE_EITHER=()  # address -> "old new": a failed write may or may not be there
declare -A RECORDED=()      # slot -> code byte (decimal) the record must give
declare -A CONFIG=()        # key -> value config get must give

read_image() {  # read_image ARRAY: the image's bytes, decimal
    local -n into=$1
    # shellcheck disable=SC2034,SC2207  # into names the caller's array
    into=($(od -An -v -tu1 "$IMG"))
}

# Set-up: a configuration of several lines in two sections, and an image and
# record with slot 1 written.
"$CLI" --config "$CFG" config set int KeyNum 8 >/dev/null
"$CLI" --config "$CFG" config set-text String man abc >/dev/null
"$CLI" --config "$CFG" config set-text String phone 0123456789 >/dev/null
"$CLI" --config "$CFG" config set-text String www www.example.com >/dev/null
"$CLI" --simulate "$IMG" write-key 1 --type 0 --code 00 04 >/dev/null
read_image IMAGE
if [ ${#IMAGE[@]} -ne 256 ]; then
    echo "the image $IMG does not hold 256 bytes" >&2
    exit 2
fi
# A key record is 3 bytes at 28 + 3 x (SLOT - 1): 64 x type + SLOT - 1, then
# the two code bytes.
if [ "${IMAGE[28]} ${IMAGE[29]} ${IMAGE[30]}" != "0 0 4" ]; then
    echo "KEY-1 of $IMG holds ${IMAGE[*]:28:3} after write-key 1 --type 0 --code 00 04" >&2
    exit 2
fi
RECORDED[1]=4

# The slots the record gives: "SLOT CODE" lines (decimal) for raw entries,
# from `export -`; false when the record cannot be exported.
recorded_slots() {
    local text line
    text=$("$CLI" --simulate "$IMG" export - 2>"$WORK/export.err") || return 1
    grep -q '^keys:' <<<"$text" || return 1
    while IFS= read -r line; do
        if [[ $line =~ ^\ \ ([0-9]+):\ \{raw:\ \{type:\ ([0-9]+),\ code:\ \[([0-9A-F]{2}),\ ([0-9A-F]{2})\]\}\} ]]; then
            echo "${BASH_REMATCH[1]} $((16#${BASH_REMATCH[4]}))"
        fi
    done <<<"$text"
}

# --- totals ----------------------------------------------------------------

image_ok=0 config_ok=0
image_failed=0 config_failed=0
image_lost=0 config_lost=0 record_lost=0
image_damaged=0
written_anyway=0
not_recorded=0
record_unparseable=0
sections_lost=0
temps_left=0 locks_left=0
processes=0
declare -a PROBLEMS=()

problem() {
    PROBLEMS+=("$*")
    echo "$*" >&2
}

started=$(now_us)
for ((round = 1; round <= ROUNDS; round++)); do
    p=${FIXED_P:-$((2 + $(random_below 7)))}
    dir="$WORK/round"
    rm -rf "$dir"
    mkdir -p "$dir"

    # P different slots, and P different code bytes, each new to its slot.
    declare -A taken=() used=()
    slots=() bytes=()
    while [ ${#slots[@]} -lt "$p" ]; do
        s=$((1 + $(random_below 64)))
        [ -z "${taken[$s]:-}" ] || continue
        taken[$s]=1
        slots+=("$s")
    done
    for s in "${slots[@]}"; do
        old_byte=${IMAGE[$((28 + 3 * (s - 1) + 2))]}
        while :; do
            b=$((1 + $(random_below 255)))
            [ "$b" -ne "$old_byte" ] && [ -z "${used[$b]:-}" ] && [ "$b" -ne "${RECORDED[$s]:--1}" ] && break
        done
        used[$b]=1
        bytes+=("$b")
    done
    unset taken used

    # Start them all, waiting on the signal.
    pids=()
    for ((i = 0; i < p; i++)); do
        (
            read -r -u "$GO" _
            exec {GO}<&-
            code=$(printf '%02X' "${bytes[i]}")
            if [ -n "$CONTROL" ]; then
                cp "$IMG" "$IMG.$i.copy"
                "$CLI" --simulate "$IMG.$i.copy" write-key "${slots[i]}" --type 0 --code 00 "$code"
                exec mv "$IMG.$i.copy" "$IMG"
            fi
            exec "$CLI" --simulate "$IMG" write-key "${slots[i]}" --type 0 --code 00 "$code"
        ) >"$dir/image.$i.out" 2>"$dir/image.$i.err" &
        pids+=($!)
        (
            read -r -u "$GO" _
            exec {GO}<&-
            if [ -n "$CONTROL" ]; then
                cp "$CFG" "$CFG.$i.copy"
                "$CLI" --config "$CFG.$i.copy" config set --any int "K$((i + 1))" "$((round * 10 + i))"
                exec mv "$CFG.$i.copy" "$CFG"
            fi
            exec "$CLI" --config "$CFG" config set --any int "K$((i + 1))" "$((round * 10 + i))"
        ) >"$dir/config.$i.out" 2>"$dir/config.$i.err" &
        pids+=($!)
    done
    read -r -t 0.02 -u "$NAP_FD" _ || true  # a moment for all of them to reach the signal
    printf '\n%.0s' $(seq 1 $((2 * p))) >&"$GO"
    statuses=()
    for pid in "${pids[@]}"; do
        status=0
        wait "$pid" || status=$?
        statuses+=("$status")
    done
    processes=$((processes + 2 * p))

    # What the round must have done.
    declare -A open_record=()
    for ((i = 0; i < p; i++)); do
        s=${slots[i]}
        a=$((28 + 3 * (s - 1)))
        if [ "${statuses[2 * i]}" -eq 0 ]; then
            image_ok=$((image_ok + 1))
            IMAGE[a]=$((s - 1))
            IMAGE[a + 1]=0
            IMAGE[a + 2]=${bytes[i]}
            unset 'IMAGE_EITHER[$a]'
            if grep -q 'record of written actions' "$dir/image.$i.err"; then
                not_recorded=$((not_recorded + 1))
                open_record[$s]=1
                problem "round $round: KEY-$s written but not recorded: $(tr '\n' ' ' <"$dir/image.$i.err")"
            else
                RECORDED[$s]=${bytes[i]}
            fi
        else
            image_failed=$((image_failed + 1))
            IMAGE_EITHER[$a]="${IMAGE[a]},${IMAGE[a + 1]},${IMAGE[a + 2]} $((s - 1)),0,${bytes[i]}"
            open_record[$s]=1
            problem "round $round: write-key $s failed (exit ${statuses[2 * i]}): $(tr '\n' ' ' <"$dir/image.$i.err")"
        fi
        if [ "${statuses[2 * i + 1]}" -eq 0 ]; then
            config_ok=$((config_ok + 1))
            CONFIG[K$((i + 1))]=$((round * 10 + i))
        else
            config_failed=$((config_failed + 1))
            problem "round $round: config set K$((i + 1)) failed (exit ${statuses[2 * i + 1]}): $(tr '\n' ' ' <"$dir/config.$i.err")"
            # It may or may not have been written.
            if [ "$("$CLI" --config "$CFG" config get int "K$((i + 1))" 2>/dev/null)" = "$((round * 10 + i))" ]; then
                written_anyway=$((written_anyway + 1))
                CONFIG[K$((i + 1))]=$((round * 10 + i))
            fi
        fi
    done

    # The image, byte for byte.
    now=()
    read_image now
    if [ ${#now[@]} -ne 256 ]; then
        image_damaged=$((image_damaged + 1))
        problem "round $round: the image holds ${#now[@]} bytes"
        read_image IMAGE
    else
        declare -A lost_slots=()
        for ((a = 0; a < 256; a++)); do
            [ "${now[a]}" -ne "${IMAGE[a]}" ] || continue
            if [ -n "${IMAGE_EITHER[$((a - (a - 28) % 3))]:-}" ] && [ "$a" -ge 28 ]; then
                continue  # checked below, by record
            fi
            if [ "$a" -ge 28 ] && [ "$a" -lt 220 ]; then
                s=$(((a - 28) / 3 + 1))
                if [ -z "${lost_slots[$s]:-}" ]; then
                    lost_slots[$s]=1
                    image_lost=$((image_lost + 1))
                fi
                problem "round $round: image byte $a is ${now[a]}, expected ${IMAGE[a]} (KEY-$s lost)"
            else
                image_damaged=$((image_damaged + 1))
                problem "round $round: image byte $a is ${now[a]}, expected ${IMAGE[a]}"
            fi
            IMAGE[a]=${now[a]}
        done
        unset lost_slots
        for a in "${!IMAGE_EITHER[@]}"; do
            read -r before after <<<"${IMAGE_EITHER[$a]}"
            got="${now[a]},${now[a + 1]},${now[a + 2]}"
            if [ "$got" = "$after" ]; then
                written_anyway=$((written_anyway + 1))
                problem "round $round: failed write of KEY-$(((a - 28) / 3 + 1)) is in the image"
            elif [ "$got" != "$before" ]; then
                image_damaged=$((image_damaged + 1))
                problem "round $round: KEY-$(((a - 28) / 3 + 1)) holds $got, neither $before nor $after"
            fi
            IMAGE[a]=${now[a]}
            IMAGE[a + 1]=${now[a + 1]}
            IMAGE[a + 2]=${now[a + 2]}
        done
        IMAGE_EITHER=()
    fi

    # The configuration: every value set so far, and the values of the set-up.
    for key in "${!CONFIG[@]}"; do
        got=$("$CLI" --config "$CFG" config get int "$key" 2>/dev/null || true)
        if [ "$got" != "${CONFIG[$key]}" ]; then
            config_lost=$((config_lost + 1))
            problem "round $round: [int] $key is '$got', expected ${CONFIG[$key]}"
            CONFIG[$key]=$got
        fi
    done
    lost_here=0
    for pair in "String man abc" "String phone 0123456789" "String www www.example.com" "int KeyNum 8"; do
        read -r section key value <<<"$pair"
        got=$("$CLI" --config "$CFG" config get "$section" "$key" 2>/dev/null || true)
        if [ "$got" != "$value" ]; then
            lost_here=1
            problem "round $round: [$section] $key is '$got', expected $value"
        fi
    done
    sections_lost=$((sections_lost + lost_here))

    # The record: it parses and gives every slot recorded so far.
    declare -A in_record=()
    if listing=$(recorded_slots); then
        while read -r s b; do
            [ -n "$s" ] && in_record[$s]=$b
        done <<<"$listing"
        for s in "${!RECORDED[@]}"; do
            if [ -n "${open_record[$s]:-}" ]; then
                continue
            fi
            if [ "${in_record[$s]:-}" != "${RECORDED[$s]}" ]; then
                record_lost=$((record_lost + 1))
                problem "round $round: the record gives KEY-$s as '${in_record[$s]:-}', expected ${RECORDED[$s]}"
                if [ -n "${in_record[$s]:-}" ]; then
                    RECORDED[$s]=${in_record[$s]}
                else
                    unset 'RECORDED[$s]'
                fi
            fi
        done
        # A slot left open takes what the record says now.
        for s in "${!open_record[@]}"; do
            if [ -n "${in_record[$s]:-}" ]; then
                RECORDED[$s]=${in_record[$s]}
            fi
        done
    else
        record_unparseable=$((record_unparseable + 1))
        problem "round $round: the record cannot be exported: $(tr '\n' ' ' <"$WORK/export.err")"
    fi
    unset in_record open_record

    # Nothing of the writes may stay behind.
    mapfile -t left < <(find "$WORK" "$RECORD_DIR" -maxdepth 1 -type f \( -name '*.tmp' -o -name '*.new' \))
    if [ ${#left[@]} -gt 0 ]; then
        temps_left=$((temps_left + ${#left[@]}))
        problem "round $round: left behind: ${left[*]}"
        rm -f "${left[@]}"
    fi
    mapfile -t left < <(find "$WORK" "$RECORD_DIR" -maxdepth 1 -type f -name '*.lock')
    if [ ${#left[@]} -gt 0 ]; then
        locks_left=$((locks_left + ${#left[@]}))
        problem "round $round: lock files left: ${left[*]}"
        rm -f "${left[@]}"
    fi
done
elapsed=$((($(now_us) - started) / 1000000))

echo "vantrel-cli: $CLI"
echo "rounds: $ROUNDS (P ${FIXED_P:-2..8 at random}), processes: $processes, SEED=$SEED, ${elapsed} s"
printf '%-34s %8s %8s\n' "" "image" "config"
printf '%-34s %8d %8d\n' "successful writes" "$image_ok" "$config_ok"
printf '%-34s %8d %8d\n' "failures reported" "$image_failed" "$config_failed"
printf '%-34s %8d %8d\n' "lost updates" "$image_lost" "$config_lost"
printf '%-34s %8d\n' "record: lost entries" "$record_lost"
printf '%-34s %8d\n' "record: writes not recorded (said)" "$not_recorded"
printf '%-34s %8d\n' "record: unparseable rounds" "$record_unparseable"
printf '%-34s %8d\n' "configuration sections lost" "$sections_lost"
printf '%-34s %8d\n' "image bytes damaged" "$image_damaged"
printf '%-34s %8d\n' "failed but written" "$written_anyway"
printf '%-34s %8d\n' "temporaries left" "$temps_left"
printf '%-34s %8d\n' "lock files left" "$locks_left"
if [ $((image_failed + config_failed + not_recorded + image_lost + config_lost + record_lost + record_unparseable + sections_lost + image_damaged + temps_left)) -ne 0 ]; then
    echo "FAILED: ${#PROBLEMS[@]} problems (listed above on stderr)" >&2
    exit 1
fi
echo "OK"
