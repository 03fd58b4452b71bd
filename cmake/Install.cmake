# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it:
# the game and the reference services in bin/, the data files the game reads at run time
# in share/cooravel/content/ (the installed game finds them from its own place), and a
# desktop entry with the icon the art code draws at build time.
include(GNUInstallDirs)

install(TARGETS cooravel cooravel-services RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The same layout as the source tree's content/ folder, data files only.
install(DIRECTORY content/levels content/feeding content/ui content/skeletons
        DESTINATION ${CMAKE_INSTALL_DATADIR}/cooravel/content
        FILES_MATCHING PATTERN "*.json" PATTERN "tools" EXCLUDE)
install(FILES app/cooravel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${COORAVEL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cooravel)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Cooravel maintainers <maintainers@cooravel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 2D game: peck the good seeds off a spinning fruit")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the programs link come from dpkg-shlibdeps; the font is read by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
