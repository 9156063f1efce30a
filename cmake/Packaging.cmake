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
# No address of the project can be real yet; whoever builds a package to hand out sets theirs.
set(VQ_PACKAGE_MAINTAINER "Vorlake and Quindle developers <vorlake-quindle@localhost>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${VQ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphics editor and sprite viewer for a console game's files")
# Lines of at most 80 characters, as Debian shows a package's description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vorlake edits the character sprites, face portraits and font of the game's\n"
    "UNIT.BIN, WLDFACE.BIN, EVTFACE.BIN and FONT.BIN through 16-colour bitmaps and\n"
    "palette files, and writes the font into the game executables. Quindle views\n"
    "the sprite sheets and shapes of EVTCHR.BIN and exports and imports its sheets.\n"
    "vorlake-cli and quindle-cli do the same from the command line and make\n"
    "synthetic sample files.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
# Debug information is most of the size of an unstripped build.
set(CPACK_STRIP_FILES ON)
# The libraries the programs link (Qt, the C++ runtime) are found by dpkg-shlibdeps where it is
# installed; without it the usual Debian 12 names are listed. What the windows load at run time
# is listed in any case: Qt's platform plugins and its Japanese translations, and libpng.
set(vq_loaded "libpng16-16")
if(VQ_BUILD_GUI)
    string(APPEND vq_loaded ", qt6-qpa-plugins, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
endif()
find_program(VQ_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VQ_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${vq_loaded}")
elseif(VQ_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6, libqt6gui6, libqt6core6, libstdc++6, libc6, ${vq_loaded}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libstdc++6, libc6, ${vq_loaded}")
endif()
include(${PROJECT_SOURCE_DIR}/packaging/debian/DebianFiles.cmake)
include(CPack)
