# The Windows install: the programs in bin/ (so that, as on Linux, an installed copy keeps its ROM
# database in the user's data folder, %LOCALAPPDATA%\tessaland) with the DLLs they load: Qt's, its
# windows platform and style plugins, and the mingw runtime Qt was built against, only those the
# programs import. cpack makes the NSIS installer (Start-menu entry, .mul opened by the application,
# an uninstaller) and a portable zip of the same folders.
install(TARGETS tessaland-cli RUNTIME DESTINATION bin)
set(CPACK_GENERATOR ZIP)

if(TESSALAND_HAVE_GUI)
    install(TARGETS tessaland RUNTIME DESTINATION bin)
    # Qt finds its plugins in the program's folder: platforms/, styles/.
    set(plugins "")
    foreach(plugin QWindowsIntegrationPlugin QWindowsVistaStylePlugin)
        if(TARGET Qt6::${plugin})
            get_target_property(kind Qt6::${plugin} QT_PLUGIN_TYPE)
            install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION bin/${kind})
            list(APPEND plugins $<TARGET_FILE:Qt6::${plugin}>)
        endif()
    endforeach()
    find_program(TESSALAND_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
    find_program(TESSALAND_MINGW_STRIP x86_64-w64-mingw32-strip)
    set(imports "$<TARGET_FILE:tessaland>;$<TARGET_FILE:tessaland-cli>;${plugins}")
    install(CODE "
        set(strip \"\")
        if(CMAKE_INSTALL_DO_STRIP)
            set(strip \"${TESSALAND_MINGW_STRIP}\")
        endif()
        execute_process(COMMAND \"${CMAKE_COMMAND}\" -DOBJDUMP=${TESSALAND_MINGW_OBJDUMP}
            \"-DFILES=${imports}\" \"-DFOLDERS=${TESSALAND_WINDOWS_DLL_FOLDERS}\"
            \"-DDESTINATION=\${CMAKE_INSTALL_PREFIX}/bin\" \"-DSTRIP=\${strip}\"
            -P \"${CMAKE_CURRENT_SOURCE_DIR}/windows/InstallImportedDlls.cmake\"
            COMMAND_ERROR_IS_FATAL ANY)")
    set(CPACK_GENERATOR "NSIS;ZIP")
endif()

set(CPACK_PACKAGE_FILE_NAME tessaland-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tessaland)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tessaland)
# A 64-bit installer for the 64-bit programs: it sees the 64-bit Program Files and registry, and it
# runs where only 64-bit Windows programs run (a Wine without its 32-bit part).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The values go into the installer script as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Tessaland)
set(CPACK_NSIS_PACKAGE_NAME Tessaland)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/windows/tessaland.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/windows/tessaland.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\tessaland.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start-menu entry (beside the uninstaller's).
set(CPACK_PACKAGE_EXECUTABLES tessaland Tessaland)
# A .mul file opens in the application, as a double click on a multicart list should; the uninstaller
# takes the association away only while it is still the application's.
set(TESSALAND_MUL_CLASS Tessaland.Multicart)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
    WriteRegStr HKLM `Software\\Classes\\.mul` `` `${TESSALAND_MUL_CLASS}`
    WriteRegStr HKLM `Software\\Classes\\${TESSALAND_MUL_CLASS}` `` `Tessaland multicart list`
    WriteRegStr HKLM `Software\\Classes\\${TESSALAND_MUL_CLASS}\\DefaultIcon` `` `$INSTDIR\\bin\\tessaland.exe,0`
    WriteRegStr HKLM `Software\\Classes\\${TESSALAND_MUL_CLASS}\\shell\\open\\command` `` `\"$INSTDIR\\bin\\tessaland.exe\" \"%1\"`
    System::Call `shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)`")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
    ReadRegStr $0 HKLM `Software\\Classes\\.mul` ``
    StrCmp $0 `${TESSALAND_MUL_CLASS}` 0 +2
    DeleteRegKey HKLM `Software\\Classes\\.mul`
    DeleteRegKey HKLM `Software\\Classes\\${TESSALAND_MUL_CLASS}`
    System::Call `shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)`")
