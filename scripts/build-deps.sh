#!/usr/bin/env bash
# Cross-builds the libraries that Debian ships no Windows build of (libcurl, jsoncpp,
# minizip, pugixml, GoogleTest, Google Benchmark) from Debian's own source packages into a
# prefix.
# The prefix is cached under a name made from this script and the toolchain file, so a
# later run (or CI on the same machine) reuses it; a missing cache is rebuilt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/deps-prefix.sh"
prefix="$DRELK_DEPS_PREFIX"
[ -f "$prefix/.complete" ] && exit 0

toolchain="$here/../cmake/mingw-i686.cmake"
jobs=$(nproc)
work="$(mktemp -d /tmp/drelk-deps.XXXXXX)"
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"

# Debian's source packages need a deb-src entry for the machine's suite.
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
srcs=/etc/apt/sources.list.d/drelk-deb-src.sources
if [ ! -f "$srcs" ]; then
  cat > "$srcs" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
fi

cd "$work"
echo "deps: fetching sources of curl, libjsoncpp, zlib, pugixml, benchmark"
apt-get source -qq --download-only curl libjsoncpp zlib pugixml benchmark >/dev/null
for dsc in *.dsc; do dpkg-source -q -x "$dsc" >/dev/null; done

cmake_cross() {  # source dir, build dir, extra options...
  local src="$1" bld="$2"; shift 2
  cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$bld" -j "$jobs" >/dev/null
  cmake --install "$bld" >/dev/null
}

echo "deps: curl (Schannel, HTTP only)"
cmake_cross curl-*/ build-curl -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
  -DCURL_DISABLE_LDAP=ON -DHTTP_ONLY=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF \
  -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DCURL_ZLIB=OFF -DENABLE_MANUAL=OFF \
  -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF

echo "deps: jsoncpp"
cmake_cross libjsoncpp-*/ build-json -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
  -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=OFF \
  -DJSONCPP_WITH_CMAKE_PACKAGE=OFF

echo "deps: minizip (zlib's contrib, over libz-mingw-w64-dev)"
mz="$(echo zlib-*/contrib/minizip)"
mkdir -p build-minizip "$prefix/include/minizip"
for f in unzip ioapi iowin32 zip; do
  i686-w64-mingw32-gcc-posix -O2 -c "$mz/$f.c" -o "build-minizip/$f.o" -DNOCRYPT -DIOAPI_NO_64 2>/dev/null
  cp "$mz/$f.h" "$prefix/include/minizip/"
done
cp "$mz/crypt.h" "$prefix/include/minizip/" 2>/dev/null || true
i686-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" build-minizip/*.o

echo "deps: pugixml (wide characters, as the window kit reads skins into UTF-16)"
px="$(echo pugixml-*/src)"
mkdir -p build-pugixml
# The mode is fixed in the installed configuration header, so every user compiles with the
# same character type as the library (the source includes the header beside it).
sed 's|^// #define PUGIXML_WCHAR_MODE|#define PUGIXML_WCHAR_MODE|' "$px/pugiconfig.hpp" > build-pugixml/pugiconfig.hpp
grep -qx '#define PUGIXML_WCHAR_MODE' build-pugixml/pugiconfig.hpp
cp "$px/pugixml.hpp" "$px/pugixml.cpp" build-pugixml/
i686-w64-mingw32-g++-posix -O2 -std=c++17 -c build-pugixml/pugixml.cpp -o build-pugixml/pugixml.o
i686-w64-mingw32-ar rcs "$prefix/lib/libpugixml.a" build-pugixml/pugixml.o
cp build-pugixml/pugixml.hpp build-pugixml/pugiconfig.hpp "$prefix/include/"

echo "deps: GoogleTest"
cmake_cross /usr/src/googletest build-gtest -Dgtest_disable_pthreads=OFF -DINSTALL_GTEST=ON

echo "deps: Google Benchmark"
cmake_cross benchmark-*/ build-bench -DGIT_VERSION=1.7.1 -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF

touch "$prefix/.complete"
echo "deps: ready in $prefix"
