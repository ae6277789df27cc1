# The cross-built libraries of scripts/build-deps.sh, as imported targets.
if(NOT DEFINED DRELK_DEPS_PREFIX)
  set(DRELK_DEPS_PREFIX "$ENV{DRELK_DEPS_PREFIX}" CACHE PATH "prefix of the cross-built libraries")
endif()
if(NOT EXISTS "${DRELK_DEPS_PREFIX}/.complete")
  message(FATAL_ERROR "cross-built libraries missing in '${DRELK_DEPS_PREFIX}': run scripts/setup-machine.sh")
endif()

function(drelk_import name lib)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${DRELK_DEPS_PREFIX}/lib/${lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${DRELK_DEPS_PREFIX}/include")
endfunction()

drelk_import(deps_curl libcurl.a)
set_target_properties(deps_curl PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;secur32;advapi32")

# winpthreads built for Windows XP: its folder comes first on the search path, so the
# -lpthread that the compiler driver adds finds it before the toolchain's Vista build.
if(NOT EXISTS "${DRELK_DEPS_PREFIX}/lib/xp-runtime/libpthread.a")
  message(FATAL_ERROR "winpthreads for XP missing in '${DRELK_DEPS_PREFIX}': run scripts/setup-machine.sh")
endif()
add_link_options("-L${DRELK_DEPS_PREFIX}/lib/xp-runtime")

drelk_import(deps_jsoncpp libjsoncpp.a)

find_library(ZLIB_STATIC libz.a PATHS /usr/i686-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
drelk_import(deps_minizip libminizip.a)
set_target_properties(deps_minizip PROPERTIES INTERFACE_LINK_LIBRARIES "${ZLIB_STATIC}")

drelk_import(deps_gtest libgtest.a)
drelk_import(deps_gmock libgmock.a)
set_target_properties(deps_gmock PROPERTIES INTERFACE_LINK_LIBRARIES deps_gtest)

drelk_import(deps_benchmark libbenchmark.a)
set_target_properties(deps_benchmark PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS BENCHMARK_STATIC_DEFINE
  INTERFACE_LINK_LIBRARIES "shlwapi")
drelk_import(deps_benchmark_main libbenchmark_main.a)
set_target_properties(deps_benchmark_main PROPERTIES INTERFACE_LINK_LIBRARIES deps_benchmark)

# The engine stand-in's ciphers (testtools/engine).
drelk_import(deps_mbedcrypto libmbedcrypto.a)
set_target_properties(deps_mbedcrypto PROPERTIES INTERFACE_LINK_LIBRARIES "bcrypt")
# Built with wide characters (its installed configuration header says so): the window kit
# reads skins into UTF-16.
drelk_import(deps_pugixml libpugixml.a)
