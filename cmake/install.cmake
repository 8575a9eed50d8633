# What goes on the box: the program, its start script and its service unit,
# under the install prefix (default /usr/local), and the message catalogues in
# OMBRIX_LOCALEDIR (po/CMakeLists.txt). The skin, the tools and the settings
# files are the box's own and are not installed. The Debian package is made
# from this install by debian/rules (dpkg-buildpackage).
include(GNUInstallDirs)

install(TARGETS ombrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/dist/ombrix-kiosk DESTINATION ${CMAKE_INSTALL_BINDIR})
# systemd reads units from /usr/local/lib/systemd/system as well; a package
# names the system's own unit directory.
set(OMBRIX_SYSTEMD_UNITDIR lib/systemd/system CACHE PATH "Directory of the service unit")
configure_file(${CMAKE_SOURCE_DIR}/dist/ombrix.service.in ${CMAKE_BINARY_DIR}/ombrix.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ombrix.service DESTINATION ${OMBRIX_SYSTEMD_UNITDIR})
