#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any is missing. Sourced by ./play and
# ./test; nothing else is downloaded.
ns_packages_build=(cmake g++ ninja-build pkg-config procps libgtest-dev libbenchmark-dev nlohmann-json3-dev
    libglfw3-dev libgles-dev libegl-dev libopenal-dev libstb-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri
    clang libclang-rt-14-dev emscripten chromium librsvg2-bin)

# npm for the browser tests: Debian's, unless the machine has its own.
ns_packages_node() {
    command -v npm >/dev/null || ns_install_packages nodejs npm
}

# The browser build: emscripten's optimiser finds Debian's acorn only through NODE_PATH
# when the machine's node is not Debian's.
ns_build_web() {
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ns_build web "$@"
}

ns_install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}" >&2
    local sudo=()
    if [ "$(id -u)" != 0 ]; then
        if command -v sudo >/dev/null; then sudo=(sudo); else
            echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >&2 ||
        { "${sudo[@]}" apt-get update >&2 && "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >&2; }
}

# Configures and builds a preset (default: the native build). With NS_QUIET=1 the build's
# output is shown only when it fails.
ns_build() {
    local preset="${1:-default}"
    shift || true
    local log
    log=$(mktemp)
    if { [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"; } >"$log" 2>&1 &&
        cmake --build --preset "$preset" "$@" >>"$log" 2>&1; then
        [ "${NS_QUIET:-0}" = 1 ] || cat "$log"
        rm -f "$log"
        return 0
    fi
    cat "$log" >&2
    rm -f "$log"
    return 1
}

# A process and all it started, ended: each is stopped before its children are looked for,
# so that none starts another meanwhile, and its children end before it.
ns_end_tree() {
    local child
    kill -STOP "$1" 2>/dev/null || return 0
    for child in $(pgrep -P "$1"); do ns_end_tree "$child"; done
    kill -TERM "$1" 2>/dev/null
    kill -CONT "$1" 2>/dev/null || true
}

# Everything this shell started and still runs, ended (./test's end, however it ends).
ns_end_children() {
    local child
    for child in $(pgrep -P $$); do ns_end_tree "$child"; done
}
