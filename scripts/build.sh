#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): the targets named as arguments, or everything
# (the program, its tools, the tests and the benchmarks). BUILD_TYPE picks the build type: Release
# (optimised, line tables; the default), RelWithDebInfo (optimised, full debug info) or Debug.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-Release}
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
# Paths relative to the tree, so clones and work trees share cached objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
cached=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true)
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ "$cached" != "$BUILD_TYPE" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
fi
targets=()
(($#)) && targets=(--target "$@")
if ! cmake --build "$BUILD_DIR" "${targets[@]}" -- ${NINJA_ARGS:-}; then
    # A Q_OBJECT header that arrived with a pull can be missing from moc's cached scan of a build
    # folder that already existed (CMake 3.25), and the link then misses its vtable: scan again once.
    find "$BUILD_DIR" -path '*_autogen*' \( -name ParseCache.txt -o -name timestamp \) -delete
    cmake --build "$BUILD_DIR" "${targets[@]}" -- ${NINJA_ARGS:-}
fi
