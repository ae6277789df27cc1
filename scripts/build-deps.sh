#!/usr/bin/env bash
# Cross-builds the libraries that Debian ships no Windows build of (libcurl, jsoncpp,
# minizip, pugixml, GoogleTest, Google Benchmark, mbedtls), and winpthreads for Windows XP,
# from Debian's own source packages into a prefix.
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

# Debian's source packages need deb-src entries for the machine's release: the same
# archives as its own deb entries for that release and its updates.
source "$here/apt-sources.sh"
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
srcs=/etc/apt/sources.list.d/drelk-deb-src.sources
entries="$(drelk_apt_entries_like deb-src "^$codename(-updates)?\$")"
if [ "$(cat "$srcs" 2>/dev/null)" != "$entries" ]; then
  printf '%s\n' "$entries" > "$srcs"
  apt-get update -qq
elif ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:'; then
  apt-get update -qq
fi

cd "$work"
echo "deps: fetching sources of curl, libjsoncpp, zlib, pugixml, benchmark, mbedtls, mingw-w64"
apt-get source -qq --download-only curl libjsoncpp zlib pugixml benchmark mbedtls mingw-w64 >/dev/null
for dsc in *.dsc; do dpkg-source -q -x "$dsc" >/dev/null; done

cmake_cross() {  # source dir, build dir, extra options...
  local src="$1" bld="$2"; shift 2
  cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$bld" -j "$jobs" >/dev/null
  cmake --install "$bld" >/dev/null
}

# The programs load on Windows XP: built for it, curl takes its random numbers from
# CryptGenRandom, its clock from GetTickCount, its lock from C11 atomics and its address
# parsing from its own code, where the default Vista build imports BCryptGenRandom,
# SRW locks and inet_pton/inet_ntop.
echo "deps: curl for Windows XP (Schannel, HTTP only)"
cmake_cross curl-*/ build-curl -DCURL_TARGET_WINDOWS_VERSION=0x0501 -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF \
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
# The toolchain's winpthreads is built for Vista and imports GetTickCount64; the same
# source built for XP measures its waits with the performance counter. The project links
# it first (cmake/Dependencies.cmake) in place of the toolchain's.
echo "deps: winpthreads for Windows XP"
mkdir -p build-winpthreads "$prefix/lib/xp-runtime"
(cd build-winpthreads &&
  ../mingw-w64-*/mingw-w64-libraries/winpthreads/configure --host=i686-w64-mingw32 \
    --disable-shared --enable-static CC=i686-w64-mingw32-gcc-posix \
    CFLAGS="-O2 -g -D_WIN32_WINNT=0x0501" >/dev/null &&
  make -j "$jobs" >make.log 2>&1) || { cat build-winpthreads/make.log >&2; exit 1; }
cp build-winpthreads/.libs/libwinpthread.a "$prefix/lib/xp-runtime/libwinpthread.a"
cp build-winpthreads/.libs/libwinpthread.a "$prefix/lib/xp-runtime/libpthread.a"

echo "deps: GoogleTest"
cmake_cross /usr/src/googletest build-gtest -Dgtest_disable_pthreads=OFF -DINSTALL_GTEST=ON

echo "deps: Google Benchmark"
cmake_cross benchmark-*/ build-bench -DGIT_VERSION=1.7.1 -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF

echo "deps: mbedtls (the engine stand-in's ciphers)"
cmake_cross mbedtls-*/ build-mbedtls -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF \
  -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DMBEDTLS_FATAL_WARNINGS=OFF

touch "$prefix/.complete"
echo "deps: ready in $prefix"
