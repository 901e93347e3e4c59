# What `make install` and the Debian packages carry besides the programs and the help files:
# the manual page with the terminal program; the desktop entry, its icon and the AppStream
# metadata with the window.
set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Compressed without a time stamp, so that two builds give the same file.
set(MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/tarnex.1.gz)
add_custom_command(OUTPUT ${MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PACKAGING_DIR}/tarnex.1 > ${MAN_PAGE}
  DEPENDS ${PACKAGING_DIR}/tarnex.1
  COMMENT "Compressing the manual page")
add_custom_target(packaging_files ALL DEPENDS ${MAN_PAGE})

install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET tarnex-window)
  install(FILES ${PACKAGING_DIR}/tarnex.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PACKAGING_DIR}/tarnex.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PACKAGING_DIR}/io.github.tarnex.Tarnex.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
