# The packages that users install: bastrel_<version>_amd64.deb through CPack, made from what
# `cmake --install` places, and bastrel-<version>-windows.zip from a Windows build of the program.

# Debian package.
set(BASTREL_MAINTAINER "Bastrel developers <bastrel@bastrel.example>" CACHE STRING
    "The Debian package's maintainer, as \"Name <mail address>\"")

# The changelog of a native package (a version without a Debian revision), as Debian wants it:
# compressed at the highest level, without a name or time stamp.
include(GNUInstallDirs)
set(debian_changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian-changelog.in ${debian_changelog} @ONLY)
add_custom_command(
    OUTPUT ${debian_changelog}.gz
    COMMAND gzip -9nkf ${debian_changelog}
    DEPENDS ${debian_changelog}
    COMMENT "Compressing the Debian changelog"
    VERBATIM
)
add_custom_target(bastrel_debian_changelog ALL DEPENDS ${debian_changelog}.gz)
install(FILES ${debian_changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bastrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bastrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BASTREL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as dh_strip strips a program: no symbols, and neither the compilers' .comment nor
# a .note section; the build id stays.
set(CPACK_STRIP_FILES ON)
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/bastrel\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
")
# Directories as Debian wants them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renamer of a folder's files to a numbered scheme")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Bastrel renames a whole set of files in one folder in one go. In one window
you choose a drive and a folder, narrow its files with a wildcard pattern and
type a scheme of prefix, start number and extension; one press of Rename gives
every listed file, in the list's order, the name prefix + running number +
extension, and sets the read-only, hidden and archive attributes that are
ticked. A new name that another file already bears is refused: no file is
ever replaced.

The interface is Russian.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BASTREL_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The About window's link opens the web address through xdg-open; the windows are laid
# out for the Tahoma-metric dialog font of fonts-wine.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

# Windows zip: one folder bastrel-<version>/ with the program, a Russian readme, the program's
# licence terms and the notices of the libraries linked into it, made by the target
# windows_zip from the program that a Windows build left at BASTREL_WINDOWS_EXE. Its texts are
# UTF-8 with a byte order mark, which every Notepad reads as UTF-8, and CR LF line ends.
set(BASTREL_WINDOWS_EXE "${PROJECT_SOURCE_DIR}/build-windows/bastrel.exe" CACHE FILEPATH
    "The Windows program that bastrel-<version>-windows.zip carries")

set(windows_zip_folder bastrel-${PROJECT_VERSION})
set(windows_zip_texts ${CMAKE_BINARY_DIR}/windows-zip-texts)
set(windows_zip_staging ${CMAKE_BINARY_DIR}/windows-zip)
set(windows_zip ${CMAKE_BINARY_DIR}/bastrel-${PROJECT_VERSION}-windows.zip)
configure_file(${PROJECT_SOURCE_DIR}/resources/windows-readme.txt
    ${windows_zip_texts}/readme.txt @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/windows-license.txt
    ${windows_zip_texts}/license.txt @ONLY)
set(windows_text ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake)
set(notices_script ${PROJECT_SOURCE_DIR}/resources/win32/third-party-notices.sh)
set(windows_zip_root ${windows_zip_staging}/${windows_zip_folder})

add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${windows_zip_staging} ${windows_zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_zip_root}
    COMMAND ${CMAKE_COMMAND} -E copy ${BASTREL_WINDOWS_EXE} ${windows_zip_root}/bastrel.exe
    COMMAND ${CMAKE_COMMAND} -DINPUT=${windows_zip_texts}/readme.txt
            -DOUTPUT=${windows_zip_root}/readme.txt -P ${windows_text}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${windows_zip_texts}/license.txt
            -DOUTPUT=${windows_zip_root}/license.txt -P ${windows_text}
    COMMAND ${notices_script} ${windows_zip_texts}/third-party-notices.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${windows_zip_texts}/third-party-notices.txt
            -DOUTPUT=${windows_zip_root}/third-party-notices.txt -P ${windows_text}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/pack-zip.sh ${windows_zip_staging} ${windows_zip_folder}
            ${windows_zip}
    COMMENT "Packing bastrel-${PROJECT_VERSION}-windows.zip"
    VERBATIM
)
