# Sourced by the build and test scripts (after they set `root`).
#
# kestro_configure <build folder> [cmake options...] configures a build
# folder with Ninja, optimised with debug info. KESTRO_WERROR in the
# environment (CI sets it to ON) is handed on as the cache option of that
# name, so a warning in our code fails the build; unset, the folder keeps
# what it had.
kestro_configure() {
    local build=$1
    shift
    local werror=()
    if [ -n "${KESTRO_WERROR:-}" ]; then werror=(-DKESTRO_WERROR="$KESTRO_WERROR"); fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" "$@" >/dev/null
}
