# What cmake --install puts where, and the packages CPack makes of it: a ZIP
# for Windows, a Debian package elsewhere.
include(GNUInstallDirs)
if(WIN32)
  # The ZIP holds the programs, the README and the licence, side by side.
  install(TARGETS tarvello tarvello-verify RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME tarvello)
  set(CPACK_SYSTEM_NAME win64)
  include(CPack)
else()
  install(TARGETS tarvello RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Man pages and Debian changelogs are installed compressed, as Debian wants.
  function(tarvello_gzip source output)
    add_custom_command(OUTPUT ${output} COMMAND sh -c "gzip -9n -c '${source}' > '${output}'"
                       DEPENDS ${source} VERBATIM)
  endfunction()
  tarvello_gzip(${PROJECT_SOURCE_DIR}/man/tarvello.1 ${PROJECT_BINARY_DIR}/tarvello.1.gz)
  tarvello_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_target(tarvello_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/tarvello.1.gz
                                              ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/tarvello.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # A Debian package: cpack -G DEB in the build folder.
  set(CPACK_PACKAGE_NAME tarvello)
  set(CPACK_PACKAGE_VENDOR "The tarvello developers")
  set(CPACK_PACKAGE_CONTACT "The tarvello developers <tarvello-maintainers@example.org>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list prime numbers by trial division")
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tarvello lists the prime numbers from a start value: a given count of them,
those up to an ending value, or without end until a key is pressed. It
decides primality by trial division on a wheel of modulus 30030.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  include(CPack)
endif()
