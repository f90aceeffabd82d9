# `cpack -G DEB` in the build folder (or the `package` target): the package `zor` with the
# install layout below /usr, its dependencies read from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zor)
set(CPACK_PACKAGE_VENDOR zor)
set(CPACK_PACKAGE_CONTACT "zor developers <zor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration suite for the zor USB gaming mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "A configuration window (zorcfg), a tray monitor (zormon), a command-line tool (zorctl) and a virtual mouse for testing (zorsim), with a udev rule that gives the seat's user access to the mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install rules decide by the prefix where the autostart entry and the udev rule go: the
# prefix must be /usr itself, with the staging folder given as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_PACKAGE_NAME zor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read from no program: Qt loads its platform plugin at run time, and libqt6gui6 only recommends
# it, so without it zorcfg and zormon cannot start; libudev is opened at run time too, and
# without it no mouse plugged in later is seen. dpkg-shlibdeps' list (which reads our modules as
# well) is added to this one.
# zorcfg draws itself smaller on a small screen through a part of Qt that keeps no promise from
# one version to the next: only the Qt it was built with will do.
find_package(Qt6 REQUIRED COMPONENTS Gui)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libudev1, qt6-base-abi (= ${Qt6Gui_VERSION})")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(ZOR_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
file(WRITE ${ZOR_PACKAGE_DIR}/conffiles "/etc/xdg/autostart/${ZOR_MONITOR_ID}.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm
    ${ZOR_PACKAGE_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
