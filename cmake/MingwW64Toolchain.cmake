# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64), in its POSIX
# threads flavour: GoogleTest needs std::mutex, which the win32 flavour lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Self-contained programs: no libstdc++ or libgcc DLLs to carry along.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The Qt for mingw (scripts/qt-for-mingw) is a second root to find packages in.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESSALAND_WINDOWS_QT)
if(TESSALAND_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH "${TESSALAND_WINDOWS_QT}")
endif()
