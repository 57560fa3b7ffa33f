# What `cmake --install` puts in place, and the Debian package CPack makes of it:
# the two programs, the desktop entry and the program's icon.
include(GNUInstallDirs)
# Installing (and cpack) takes what is built and builds nothing more: the
# programs are all it installs, and the install test runs inside a build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS tavik tavik-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/tavik.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/tavik.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME tavik)
set(CPACK_PACKAGE_VENDOR "Tavik developers")
set(CPACK_PACKAGE_CONTACT "Tavik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Memory search, editor and debugger for a running PlayStation console")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# dpkg-shlibdeps (dpkg-dev, which build-essential brings) names the Qt and C++
# runtime packages the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
