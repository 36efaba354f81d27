# The release files, cmake --workflow --preset dist: the target dist makes
# them with packaging/dist.sh, from the commit checked out, into
# release-files/ in the build folder; the tests check them.
set(tarvello_release_files ${PROJECT_BINARY_DIR}/release-files)
add_custom_target(dist COMMAND ${PROJECT_SOURCE_DIR}/packaging/dist.sh ${PROJECT_SOURCE_DIR} ${tarvello_release_files}
                  USES_TERMINAL VERBATIM)

enable_testing()
set(tarvello_dist_test ${PROJECT_SOURCE_DIR}/tests/packaging/dist_test.sh)
add_test(NAME DistSumsCheckAndListEveryFile COMMAND ${tarvello_dist_test} sums ${tarvello_release_files})
add_test(NAME DistTarballsHoldStaticProgramsThatRunInAnEmptyRoot
         COMMAND ${tarvello_dist_test} tarballs ${tarvello_release_files})
add_test(NAME DistDebianPackagesNameTheirArchitectureAndPassLintian
         COMMAND ${tarvello_dist_test} debs ${tarvello_release_files})
add_test(NAME DistRpmPackagesPassRpmlintAndInstall
         COMMAND ${tarvello_dist_test} rpms ${tarvello_release_files} ${PROJECT_SOURCE_DIR}/packaging/tarvello.rpmlintrc)
add_test(NAME DistZipsHoldTheirPrograms COMMAND ${tarvello_dist_test} zips ${tarvello_release_files})
add_test(NAME DistAFreshCloneAMinuteLaterMakesTheSameFiles
         COMMAND ${tarvello_dist_test} again ${PROJECT_SOURCE_DIR} ${tarvello_release_files})
set_tests_properties(DistAFreshCloneAMinuteLaterMakesTheSameFiles PROPERTIES TIMEOUT 1200)
set_tests_properties(DistSumsCheckAndListEveryFile DistTarballsHoldStaticProgramsThatRunInAnEmptyRoot
                     DistDebianPackagesNameTheirArchitectureAndPassLintian DistRpmPackagesPassRpmlintAndInstall
                     DistZipsHoldTheirPrograms PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
