# Desktop integration and the Debian package. The programs install themselves (vq_add_program);
# this adds their menu entries and icons, then describes the package for CPack.
include(GNUInstallDirs)

set(vq_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
if(VQ_BUILD_GUI)
    install(FILES ${vq_packaging_dir}/vorlake.desktop ${vq_packaging_dir}/quindle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(program vorlake quindle)
        install(FILES ${vq_packaging_dir}/icons/${program}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
        foreach(size 16 32 48 64 128 256)
            install(FILES ${vq_packaging_dir}/icons/${program}-${size}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                RENAME ${program}.png)
        endforeach()
    endforeach()
endif()

set(CPACK_PACKAGE_NAME "vorlake-quindle")
set(CPACK_PACKAGE_VENDOR "Vorlake and Quindle developers")
set(CPACK_PACKAGE_CONTACT "Vorlake and Quindle developers <vorlake-quindle@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Graphics editor (Vorlake) and event-character viewer (Quindle) for a console game's files")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vorlake edits the character sprites, face portraits and font of the game's UNIT.BIN, "
    "WLDFACE.BIN, EVTFACE.BIN and FONT.BIN through 16-colour bitmaps and palette files, and "
    "writes the font into the game executables. Quindle views the sprite sheets and shapes of "
    "EVTCHR.BIN and exports and imports its sheets. vorlake-cli and quindle-cli do the same "
    "from the command line and make synthetic sample files.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/vorlake-quindle")
# The libraries the programs link (Qt, libpng, the C++ runtime) are found by dpkg-shlibdeps where it is
# installed; without it the usual Debian 12 names are listed.
find_program(VQ_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VQ_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(VQ_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, libpng16-16, libstdc++6, libc6")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng16-16, libstdc++6, libc6")
endif()
include(CPack)
