# The MS-DOS program, TARVELLO.COM, its tests under DOSBox, and its ZIP.

# The start-up and the compiler's support routines, always linked whole.
add_library(tarvello_dos_runtime OBJECT ${tarvello_platform_dos_linked_whole})
tarvello_in_layer(tarvello_dos_runtime platform)
target_link_libraries(tarvello_dos_runtime PRIVATE tarvello_platform tarvello_warnings)

set(tarvello_com_script ${PROJECT_SOURCE_DIR}/src/platform/dos/com.ld)
add_executable(tarvello_dos src/app/main_without_threads.cpp)
tarvello_in_layer(tarvello_dos app)
target_link_libraries(tarvello_dos PRIVATE tarvello_dos_runtime tarvello_warnings)
target_link_options(tarvello_dos PRIVATE -T ${tarvello_com_script} -Wl,-Map,${PROJECT_BINARY_DIR}/TARVELLO.MAP)
set_target_properties(tarvello_dos PROPERTIES SUFFIX .elf LINK_DEPENDS ${tarvello_com_script})
find_program(TARVELLO_OBJCOPY objcopy REQUIRED)
add_custom_command(TARGET tarvello_dos POST_BUILD
                   COMMAND ${TARVELLO_OBJCOPY} -O binary $<TARGET_FILE:tarvello_dos> ${PROJECT_BINARY_DIR}/TARVELLO.COM
                   BYPRODUCTS ${PROJECT_BINARY_DIR}/TARVELLO.COM VERBATIM)

# The ZIP: the program and a short text, both as DOS has them.
set(tarvello_dos_text ${PROJECT_BINARY_DIR}/TARVELLO.TXT)
add_custom_command(OUTPUT ${tarvello_dos_text}
                   COMMAND sed "s/$/\\r/" ${PROJECT_SOURCE_DIR}/packaging/TARVELLO.TXT > ${tarvello_dos_text}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/TARVELLO.TXT VERBATIM)
add_custom_target(tarvello_dos_text ALL DEPENDS ${tarvello_dos_text})
install(FILES ${PROJECT_BINARY_DIR}/TARVELLO.COM ${tarvello_dos_text} DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarvello)
set(CPACK_SYSTEM_NAME dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)

if(TARVELLO_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/platform/dos)
endif()
