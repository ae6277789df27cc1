# Sourced: names the cached prefix of the cross-built libraries after the contents of
# the scripts that build it, so changing them rebuilds and nothing else does.
_drelk_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
_drelk_key="$(cat "$_drelk_scripts/build-deps.sh" "$_drelk_scripts/../cmake/mingw-i686.cmake" | sha256sum | cut -c1-16)"
export DRELK_CACHE_ROOT="${DRELK_CACHE_ROOT:-/var/cache/drelkvpn}"
export DRELK_DEPS_PREFIX="$DRELK_CACHE_ROOT/deps-$_drelk_key"
unset _drelk_scripts _drelk_key
