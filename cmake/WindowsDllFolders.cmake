# The folders the Windows programs' DLLs come from, for the install (which copies those the programs
# import) and for Wine running the tests from the build: Qt's bin folder, the mingw runtime's (the
# compiler's libstdc++-6.dll, libgcc_s_seh-1.dll) and mingw-w64's own (libwinpthread-1.dll).
get_target_property(qtCore Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qtCore)
    get_target_property(qtCore Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(qtBin "${qtCore}" DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE runtimeDll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(runtimeBin "${runtimeDll}" DIRECTORY)
list(GET CMAKE_FIND_ROOT_PATH 0 mingwRoot)
set(TESSALAND_WINDOWS_DLL_FOLDERS "${qtBin}" "${runtimeBin}" "${mingwRoot}/lib")

# Programs run from the build under Wine (the tests, and ctest's discovery of them) find these DLLs
# through scripts/wine-run; an installed program has its own beside it.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    string(REPLACE ";" ":" dllFolders "${TESSALAND_WINDOWS_DLL_FOLDERS}")
    set(CMAKE_CROSSCOMPILING_EMULATOR env "TESSALAND_WINE_DLL_FOLDERS=${dllFolders}" ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
