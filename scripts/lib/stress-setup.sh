# Shared set-up of the stress scripts (sourced, not run): finds the tool as
# CLI, makes the work folder WORK (removed at exit, with any command still
# running) and points HOME and the XDG folders into it, so that nothing
# outside WORK is read or written.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ -z "${VANTREL_CLI:-}" ]; then
    for candidate in "$ROOT/build/release/bin/vantrel-cli" "$ROOT/build/dev/bin/vantrel-cli"; do
        if [ -x "$candidate" ]; then
            VANTREL_CLI="$candidate"
            break
        fi
    done
fi
CLI="$(realpath "${VANTREL_CLI:-$ROOT/build/release/bin/vantrel-cli}")"
if [ ! -x "$CLI" ]; then
    echo "vantrel-cli not found at $CLI; build it or set VANTREL_CLI" >&2
    exit 2
fi

WORK="$(mktemp -d)"
cleanup() {
    local pid
    for pid in $(jobs -p); do
        kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
unset VANTREL_LANG
