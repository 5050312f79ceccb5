# Cross-building the Windows programs on Debian with mingw-w64 (packages g++-mingw-w64-x86-64-posix,
# mingw-w64-tools, libz-mingw-w64-dev):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix flavour of the compiler is the one whose libstdc++ has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PROSPECTRA_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PROSPECTRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PROSPECTRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PROSPECTRA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${PROSPECTRA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${PROSPECTRA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the cross root only; programs run at build time are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${PROSPECTRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config of the cross root, so that no library of the host is taken for a Windows one.
set(PKG_CONFIG_EXECUTABLE ${PROSPECTRA_MINGW_TRIPLE}-pkg-config CACHE FILEPATH "")
# stb is header-only C that mingw compiles as well as the host's compiler: Debian's copy (libstb-dev) serves
# the cross-build too. Only its own folder is taken; the host's other headers stay out.
# A build folder configured before libstb-dev was installed remembers it as not found: that is mended too.
if(EXISTS /usr/include/stb/stb_image_write.h AND NOT EXISTS "${PROSPECTRA_STB_INCLUDE_DIR}/stb_image_write.h")
  set(PROSPECTRA_STB_INCLUDE_DIR /usr/include/stb CACHE PATH "The folder of stb_image_write.h" FORCE)
endif()

# The programs need nothing that Windows does not have: the compiler's own run-time is linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
# Static zlib, as the compiler run-time: the DLL and the programs stand alone.
set(ZLIB_USE_STATIC_LIBS ON)

# The test programs run under Debian's Wine (package wine64) when it is there.
find_program(PROSPECTRA_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(PROSPECTRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROSPECTRA_WINE})
endif()
