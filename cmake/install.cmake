# What goes on the box: the program, its start script and its service unit,
# under the install prefix (default /usr/local, the prefix of the message
# catalogues the program binds). The skin, the tools and the settings files
# are the box's own and are not installed.
include(GNUInstallDirs)

install(TARGETS ombrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/dist/ombrix-kiosk DESTINATION ${CMAKE_INSTALL_BINDIR})
# systemd reads units from /usr/local/lib/systemd/system as well.
configure_file(${CMAKE_SOURCE_DIR}/dist/ombrix.service.in ${CMAKE_BINARY_DIR}/ombrix.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ombrix.service DESTINATION lib/systemd/system)

# Debian packages: cpack in a build directory makes ombrix_VERSION_ARCH.deb
# for the architecture it was built for (amd64 natively; armhf and arm64 with
# the toolchain files, which name OMBRIX_DEB_ARCH).
if(NOT OMBRIX_DEB_ARCH)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE OMBRIX_DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrix)
if(PROJECT_VERSION)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
else()
  set(CPACK_PACKAGE_VERSION 0.1.0)
endif()
set(CPACK_PACKAGE_CONTACT "Ombrix kiosk developers <kiosk@ombrix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "On-screen control program of the Ombrix presentation gateway")
# The summary above is the description's first line.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Full-screen GTK 2 kiosk for the box's 800 x 600 display: remote computers,\n"
       "local slide projects and the network configuration, driving the box's own\n"
       "tools and settings files. Started by ombrix-kiosk or ombrix.service.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${OMBRIX_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends from the libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The skin's pictures and icons (GIF, XPM) and the slides (PNG, JPEG) need
# gdk-pixbuf's loaders; the labels need a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgdk-pixbuf-2.0-0, fonts-dejavu-core | fonts-dejavu")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xserver-xorg | xserver")
include(CPack)
