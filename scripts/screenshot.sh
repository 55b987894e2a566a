#!/usr/bin/env bash
# Makes docs/screenshot.png: starts the tool under Xvfb against a fresh virtual
# module and a temporary copy of the configuration, runs find-module (unless
# --no-find is given) and saves an image of the main dialog once it has
# painted (VANTREL_SCREENSHOT, VANTREL_SCREENSHOT_FIND). --lang LANGUAGE
# passes the tool's option of that name (en: the English interface).
#
#   scripts/screenshot.sh [--no-find] [--lang LANGUAGE] [OUTPUT.png]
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
while [ $# -gt 0 ]; do
    case "$1" in
        --no-find) FIND=0; shift ;;
        --lang) LANG_OPTION=(--lang "${2:?--lang needs a language}"); shift 2 ;;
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

VANTREL_SCREENSHOT="$OUTPUT" VANTREL_SCREENSHOT_FIND="$FIND" \
    timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BIN/vantrel" --simulate "$WORK/module.img" --config "$WORK/confight.ini" \
    "${LANG_OPTION[@]}"

if [ ! -s "$OUTPUT" ]; then
    echo "no screenshot was written" >&2
    exit 1
fi
echo "wrote $OUTPUT"
