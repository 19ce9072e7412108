# Sourced by the build and test scripts (after they set `root`).
#
# kestro_configure <build folder> [cmake options...] configures a build
# folder with Ninja, optimised with debug info. Two settings in the
# environment, which CI makes, are handed on; unset, a folder keeps what it
# had:
#   KESTRO_WERROR=ON            the cache option of that name: a warning in
#                               our code fails the build
#   KESTRO_LINE_TABLES_ONLY=ON  debug information of line tables only (-g1):
#                               the same code, stack traces that still name
#                               file and line, a fifth less build time
kestro_configure() {
    local build=$1
    shift
    local options=()
    if [ -n "${KESTRO_WERROR:-}" ]; then options+=(-DKESTRO_WERROR="$KESTRO_WERROR"); fi
    if [ "${KESTRO_LINE_TABLES_ONLY:-}" = ON ]; then
        options+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" "$@" >/dev/null
}
