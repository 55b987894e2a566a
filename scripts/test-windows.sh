#!/usr/bin/env bash
# Cross-builds the core, vantrel-cli and their tests for Windows with
# mingw-w64 and runs the tests under wine (CMake preset "windows").
#
# Stages, each timed:
#   packages  the Debian packages of the cross build and of wine, when missing
#   sources   hidapi and yaml-cpp from Debian's source packages, fetched with a
#             private apt configuration (the system's sources stay as they are)
#   deps      hidapi, yaml-cpp and GoogleTest (/usr/src/googletest) built
#             statically for Windows into build/windows-deps/prefix; kept
#             between runs, rebuilt only when that folder is removed
#   wine      a persistent, booted wineserver on a prefix in build/windows
#   configure, build, test   the preset, with ctest running each .exe in wine
# VANTREL_WINDOWS_DEPS_DIR may name another folder for build/windows-deps, to
# keep the built dependencies outside the work tree.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=${VANTREL_WINDOWS_DEPS_DIR:-$ROOT/build/windows-deps}
PREFIX=$DEPS/prefix
BUILD=$ROOT/build/windows
TRIPLET=x86_64-w64-mingw32

# Each stage runs with errexit in force; whatever ends the script, the times
# so far are printed and the wineserver is stopped.
TIMES=()
CURRENT=""
WINE_STARTED=false
stage() {
    CURRENT=$1
    STARTED_AT=$SECONDS
    shift
    echo "== $CURRENT"
    "$@"
    TIMES+=("$(printf '%-10s %4d s' "$CURRENT" $((SECONDS - STARTED_AT)))")
    CURRENT=""
}
finish() {
    local status=$?
    if [ -n "$CURRENT" ]; then
        TIMES+=("$(printf '%-10s %4d s  (failed)' "$CURRENT" $((SECONDS - STARTED_AT)))")
    fi
    if $WINE_STARTED; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    echo "== Windows stages"
    printf '   %s\n' "${TIMES[@]}"
    printf '   %-10s %4d s\n' total "$SECONDS"
    exit "$status"
}
trap finish EXIT

install_packages() {
    local packages=(
        g++-mingw-w64-x86-64-posix wine64 wine dpkg-dev locales
        cmake ninja-build googletest libcli11-dev
    )
    local missing=()
    for pkg in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt with a source list of its own in the build folder: the deb-src lines of
# the system's own Debian mirror, with their own package lists.
private_apt() {
    apt-get -o Dir::Etc::sourcelist="$DEPS/debian-src.sources" \
        -o Dir::Etc::sourceparts=/nonexistent -o Dir::State::Lists="$DEPS/lists" \
        -o Debug::NoLocking=1 "$@"
}

fetch_sources() {
    if [ -d "$DEPS/src/hidapi" ] && [ -d "$DEPS/src/yaml-cpp" ]; then
        echo "already unpacked"
        return
    fi
    mkdir -p "$DEPS/lists/partial" "$DEPS/src"
    local uris suite
    uris=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    uris=${uris:-http://deb.debian.org/debian}
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$uris" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg >"$DEPS/debian-src.sources"
    private_apt update -qq
    (
        cd "$DEPS/src"
        rm -rf hidapi yaml-cpp ./*.dsc ./*.tar.* ./*.debian.tar.*
        private_apt source --download-only hidapi yaml-cpp
        dpkg-source --no-check -x hidapi_*.dsc hidapi >/dev/null
        dpkg-source --no-check -x yaml-cpp_*.dsc yaml-cpp >/dev/null
    )
}

cross_cmake() {
    local source=$1 binary=$2
    shift 2
    cmake -S "$source" -B "$binary" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/windows-mingw.cmake" \
        -DVANTREL_WINDOWS_DEPS="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$binary.log" 2>&1 &&
        cmake --build "$binary" >>"$binary.log" 2>&1 &&
        cmake --install "$binary" >>"$binary.log" 2>&1 || {
        tail -n 40 "$binary.log"
        return 1
    }
}

build_deps() {
    if [ -f "$PREFIX/.complete" ]; then
        echo "cached in $PREFIX"
        return
    fi
    rm -rf "$PREFIX" "$DEPS/build"
    mkdir -p "$DEPS/build"
    cross_cmake "$DEPS/src/hidapi" "$DEPS/build/hidapi" -DHIDAPI_INSTALL_TARGETS=ON
    cross_cmake /usr/src/googletest "$DEPS/build/googletest" -DBUILD_GMOCK=ON
    cross_cmake "$DEPS/src/yaml-cpp" "$DEPS/build/yaml-cpp" -DYAML_BUILD_SHARED_LIBS=OFF \
        -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF
    # CLI11 is header-only: its headers alone, so that no host include folder
    # enters the cross build.
    mkdir -p "$PREFIX/include" "$PREFIX/lib/cmake/CLI11"
    cp -r /usr/include/CLI "$PREFIX/include/"
    cat >"$PREFIX/lib/cmake/CLI11/CLI11Config.cmake" <<'EOF'
if(NOT TARGET CLI11::CLI11)
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    set_target_properties(CLI11::CLI11 PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF
    touch "$PREFIX/.complete"
}

# A Chinese locale for wine (ANSI code page 936, and the Unix side of
# non-ASCII file names), made in the build folder when the system has none.
make_locale() {
    if locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
        return
    fi
    export LOCPATH=$DEPS/locale
    if [ ! -d "$LOCPATH/zh_CN.UTF-8" ]; then
        mkdir -p "$LOCPATH"
        localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" || true
    fi
}

start_wine() {
    make_locale
    # The compilers' and tools' own messages stay in English.
    unset LC_ALL
    export LANG=zh_CN.UTF-8 LC_MESSAGES=C.UTF-8
    export WINEPREFIX=$BUILD/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    # Persistent and booted before the first program runs: otherwise every
    # test waits for wine's services to start and stop.
    wineserver -p </dev/null >/dev/null 2>&1
    WINE_STARTED=true
    wine wineboot -i </dev/null >/dev/null 2>&1
}

stage packages install_packages
stage sources fetch_sources
stage deps build_deps
stage wine start_wine
stage configure cmake --preset windows -DVANTREL_WINDOWS_DEPS="$PREFIX"
stage build cmake --build --preset windows
stage test ctest --preset windows -j"$(nproc)"
