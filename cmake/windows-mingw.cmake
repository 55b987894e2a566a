# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads)
# and runs the target programs, ctest's tests among them, under wine.
#
# hidapi, yaml-cpp, GoogleTest and CLI11 for Windows are looked for in
# VANTREL_WINDOWS_DEPS (scripts/test-windows.sh builds them there) and in the
# mingw-w64 system folder; nothing of the build machine's own libraries is used.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_AR /usr/bin/${_triplet}-gcc-ar-posix CACHE FILEPATH "Archiver for Windows")
set(CMAKE_RANLIB /usr/bin/${_triplet}-gcc-ranlib-posix CACHE FILEPATH "Ranlib for Windows")

set(VANTREL_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix"
    CACHE PATH "Prefix holding hidapi, yaml-cpp, GoogleTest and CLI11 built for Windows")

set(CMAKE_FIND_ROOT_PATH /usr/${_triplet} ${VANTREL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the Windows prefix, never the build machine's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${VANTREL_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Static C and C++ runtimes: the programs need no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/wine CACHE FILEPATH "Runs the Windows programs")
