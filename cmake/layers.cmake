# The layers (cmake/layers.txt) as the build holds them. Each is a library,
# tarvello_<layer>, made in CMakeLists.txt; tarvello_in_layer links it to
# the libraries of the layers it uses, as the table says, and no other. And
# before anything is compiled, every include of the sources, tests and tools
# is checked against the table (check_includes.cmake): an include that
# reaches up or across a layer, or into another layer's inside, stops the
# build with the file, the line and both layers named. The check reads the
# files as text, so it holds every file, whatever a platform compiles of it.
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)
set(tarvello_layer_table ${CMAKE_CURRENT_LIST_DIR}/layers.txt)
tarvello_read_layers(${tarvello_layer_table})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tarvello_layer_table})

file(GLOB_RECURSE tarvello_held_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.hpp
     ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.hpp ${PROJECT_SOURCE_DIR}/tools/*.cpp
     ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
set(tarvello_includes_stamp ${PROJECT_BINARY_DIR}/includes_checked)
add_custom_command(OUTPUT ${tarvello_includes_stamp}
                   COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DTABLE=${tarvello_layer_table}
                           -DSTAMP=${tarvello_includes_stamp} -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake
                   DEPENDS ${tarvello_held_files} ${tarvello_layer_table} ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake
                           ${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake
                   COMMENT "Checking every include against the layers" VERBATIM)
add_custom_target(tarvello_includes_checked DEPENDS ${tarvello_includes_stamp})

# Puts target in layer: its compiles find the headers from src/, it links
# the libraries of the layers that layer uses, and it builds only once the
# includes are checked.
function(tarvello_in_layer target layer)
  if(NOT layer IN_LIST tarvello_layers)
    message(FATAL_ERROR "${layer} is not a layer of cmake/layers.txt")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/src)
  list(TRANSFORM tarvello_layer_${layer}_uses PREPEND tarvello_ OUTPUT_VARIABLE used)
  target_link_libraries(${target} ${scope} ${used})
  add_dependencies(${target} tarvello_includes_checked)
endfunction()
