# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 (i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZEPH_TRIPLET i686-w64-mingw32)

set(CMAKE_C_COMPILER   ${ZEPH_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ZEPH_TRIPLET}-g++)
set(CMAKE_RC_COMPILER  ${ZEPH_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEPH_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# SSE2 arithmetic gives the same single- and double-precision results as the host build,
# where the arithmetic is unit-tested; the x87 unit would hold intermediates in extended precision.
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
