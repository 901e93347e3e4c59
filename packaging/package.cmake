# What `make install` and the Debian packages carry besides the programs and the help files,
# and the two packages `make deb` builds with CPack: tarnex (the terminal program, its help
# files and manual page) and tarnex-window (the window, its desktop entry, icon and AppStream
# metadata), so that a server gets no X11 or sound libraries.
set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Debian wants the manual page and the changelog compressed, without a time stamp.
set(MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/tarnex.1.gz)
set(CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${MAN_PAGE} ${CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PACKAGING_DIR}/tarnex.1 > ${MAN_PAGE}
  COMMAND gzip -9nc ${PACKAGING_DIR}/changelog > ${CHANGELOG}
  DEPENDS ${PACKAGING_DIR}/tarnex.1 ${PACKAGING_DIR}/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(packaging_files ALL DEPENDS ${MAN_PAGE} ${CHANGELOG})

install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT terminal)
install(FILES ${PACKAGING_DIR}/copyright ${CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnex COMPONENT terminal)
if(TARGET tarnex-window)
  install(FILES ${PACKAGING_DIR}/tarnex.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT window)
  install(FILES ${PACKAGING_DIR}/tarnex.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT window)
  install(FILES ${PACKAGING_DIR}/io.github.tarnex.Tarnex.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT window)
  install(FILES ${PACKAGING_DIR}/copyright ${CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnex-window COMPONENT window)
  set(CPACK_COMPONENTS_ALL terminal window)
else()
  set(CPACK_COMPONENTS_ALL terminal)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TARNEX developers <tarnex@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the library dependencies, from dpkg-shlibdeps
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME tarnex)
set(CPACK_DEBIAN_TERMINAL_PACKAGE_SUGGESTS "tarnex-window, printer-driver-cups-pdf")
set(CPACK_COMPONENT_TERMINAL_DESCRIPTION
"electrical-circuits calculator and teaching aid
TARNEX is an interactive calculator for students of a.c. circuit theory: a
complex-number calculator with nine registers and an expression language, an
RLC branch calculator, the tee-pi transformation, a complex simultaneous-
equation solver, a polynomial root finder, graphs, a store of global values
and on-line help, in a terminal of 80x25.")
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME tarnex-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "tarnex (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION
"electrical-circuits calculator and teaching aid (window)
TARNEX in a window of its own on the desktop (X11 or Wayland), started with
tarnex --window or from the desktop's menu: exact pixels for the text and
the plots, and real tones.")
include(CPack)
