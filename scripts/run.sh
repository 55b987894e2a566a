#!/usr/bin/env bash
# Sets up the machine, builds the tool and starts it. Any arguments go to the
# tool. Without a module attached (and without arguments), the tool starts on
# the virtual module, whose memory is kept in build/release/module.img.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset release
cmake --build --preset release

BIN=build/release/bin
if [ $# -gt 0 ]; then
    exec "$BIN/vantrel" "$@"
fi
# A module is attached when the kernel lists a HID device 0B05:185F.
if grep -qsi 'HID_ID=0003:00000B05:0000185F' /sys/class/hidraw/*/device/uevent; then
    exec "$BIN/vantrel"
fi
echo "No key module attached: starting on the virtual module (build/release/module.img)."
exec "$BIN/vantrel" --simulate build/release/module.img
