#!/usr/bin/env bash
# Makes docs/screenshot.png: starts the tool under Xvfb against a fresh virtual
# module and a temporary copy of the configuration, runs find-module (unless
# --no-find is given) and saves an image of the main dialog once it has
# painted (VANTREL_SCREENSHOT, VANTREL_SCREENSHOT_FIND). --lang LANGUAGE
# passes the tool's option of that name (en: the English interface).
# --desktop WxH shows the whole screen of that size instead, with the window
# as a window manager (openbox) places and frames it; find-module is then run
# through its shortcut, F5.
#
#   scripts/screenshot.sh [--no-find] [--lang LANGUAGE] [--desktop WxH] [OUTPUT.png]
#
# It builds the tool with the dev preset (PRESET=release for another);
# CONFIGURE_ARGS adds words to the configure step.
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

FIND=1
LANG_OPTION=()
DESKTOP=""
while [ $# -gt 0 ]; do
    case "$1" in
        --no-find) FIND=0; shift ;;
        --lang) LANG_OPTION=(--lang "${2:?--lang needs a language}"); shift 2 ;;
        --desktop) DESKTOP="${2:?--desktop needs a size such as 1366x768}"; shift 2 ;;
        *) break ;;
    esac
done
OUTPUT="$(realpath -m "${1:-docs/screenshot.png}")"
PRESET="${PRESET:-dev}"

# shellcheck disable=SC2086  # CONFIGURE_ARGS: extra words for the configure step
quiet cmake --preset "$PRESET" ${CONFIGURE_ARGS:-}
quiet cmake --build --preset "$PRESET" --target vantrel vantrel_default_config
BIN="build/$PRESET/bin"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "build/$PRESET/share/vantrel/confight.ini" "$WORK/confight.ini"
mkdir -p "$(dirname "$OUTPUT")"
rm -f "$OUTPUT"

if [ -n "$DESKTOP" ]; then
    # The desktop: openbox, then the tool; once its window is there (and
    # find-module has run), an image of the whole screen.
    cat >"$WORK/desktop.sh" <<'INNER'
set -eu
openbox >/dev/null 2>&1 &
sleep 1
"$@" >/dev/null 2>&1 &
tool=$!
for _ in $(seq 50); do
    xwininfo -root -tree | grep -q 'V2.0 Dize' && break
    sleep 0.2
done
sleep 1
if [ "$FIND" = 1 ]; then
    xdotool search --name 'V2.0 Dize' windowactivate --sync key F5 || true
    sleep 1
fi
import -window root "$OUTPUT"
kill "$tool"
INNER
    FIND="$FIND" OUTPUT="$OUTPUT" timeout 60 xvfb-run -a -s "-screen 0 ${DESKTOP}x24" \
        bash "$WORK/desktop.sh" "$BIN/vantrel" --simulate "$WORK/module.img" \
        --config "$WORK/confight.ini" "${LANG_OPTION[@]}"
else
    VANTREL_SCREENSHOT="$OUTPUT" VANTREL_SCREENSHOT_FIND="$FIND" \
        timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$BIN/vantrel" --simulate "$WORK/module.img" --config "$WORK/confight.ini" \
        "${LANG_OPTION[@]}"
fi

if [ ! -s "$OUTPUT" ]; then
    echo "no screenshot was written" >&2
    exit 1
fi
echo "wrote $OUTPUT"
