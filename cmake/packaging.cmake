# What cmake --install puts where, and the packages CPack makes of it: a ZIP
# for Windows, a Debian package and an RPM package elsewhere.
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

  # The packages: cpack -G DEB or cpack -G RPM in the build folder, for the
  # processor the build is for (a cross build's too).
  set(CPACK_PACKAGE_NAME tarvello)
  set(CPACK_PACKAGE_VENDOR "The tarvello developers")
  set(CPACK_PACKAGE_CONTACT "The tarvello developers <tarvello-maintainers@example.org>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list prime numbers by trial division")
  set(tarvello_description "tarvello lists the prime numbers from a start value: a given count of them,
those up to an ending value, or without end until a key is pressed. It
decides primality by trial division on a wheel of modulus 30030.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  # The Debian and RPM names of the processor the build is for.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/linux-architectures.txt tarvello_architectures REGEX "^[^#]")
  foreach(row IN LISTS tarvello_architectures)
    string(REGEX REPLACE " +" ";" row "${row}")
    list(GET row 0 processor)
    if(processor STREQUAL CMAKE_SYSTEM_PROCESSOR)
      list(GET row 3 tarvello_debian_architecture)
      list(GET row 4 tarvello_rpm_architecture)
    endif()
  endforeach()
  if(NOT tarvello_debian_architecture)
    message(WARNING "packaging/linux-architectures.txt has no row for ${CMAKE_SYSTEM_PROCESSOR}: no packages")
  endif()

  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${tarvello_description}")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${tarvello_debian_architecture})
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # A static program needs no library, and so depends on no package.
  if(NOT TARVELLO_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()

  set(CPACK_RPM_PACKAGE_SUMMARY "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
  set(CPACK_RPM_PACKAGE_DESCRIPTION "${tarvello_description}")
  set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${tarvello_rpm_architecture})
  set(CPACK_RPM_PACKAGE_LICENSE MIT)
  set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
  set(CPACK_RPM_PACKAGE_RELEASE 1)
  # The folders every system has are not the package's own.
  set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1)
  # The licence and the changelog as RPM marks them; the changelog's entries
  # are the Debian changelog's (cmake/rpm.cmake).
  set(CPACK_RPM_USER_FILELIST "%license ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/copyright"
                              "%doc ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/changelog.gz")
  include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
  tarvello_rpm_changelog(${PROJECT_SOURCE_DIR}/packaging/changelog ${CPACK_RPM_PACKAGE_RELEASE}
                         ${PROJECT_BINARY_DIR}/rpm-changelog)
  set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
  # Reproducible: the build time and every file's time are SOURCE_DATE_EPOCH
  # where it is set, and the build host is no machine's name.
  set(CPACK_RPM_SPEC_MORE_DEFINE "%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define packager ${CPACK_PACKAGE_CONTACT}")
  include(CPack)
endif()
