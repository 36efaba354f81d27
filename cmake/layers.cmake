# The layers, one folder of src/ each, and the build's hold on them. Every
# include of a project header names its layer from the one root, src/
# ("wheel/gaps.hpp"), and a layer may include the headers of the layers it
# uses and of no other: in front of src/, each layer's compiles find a
# folder (layer_refusals/<layer> in the build) that holds, in place of every
# header of a layer it does not use, one that stops the build and says why.
# As the refusal is found by the same path as the header, a file's own
# folder cannot hide it; and every header of a layer is compiled once in
# its own layer's sight (tarvello_layer_check_<layer>), so that a header
# cannot reach up through a higher layer that happens to include it.

set(tarvello_layers memory_budget wheel verdicts services run platform app)
# The layers that each uses, the lowest first.
set(tarvello_layer_memory_budget_uses "")
set(tarvello_layer_wheel_uses memory_budget)
set(tarvello_layer_services_uses "")
set(tarvello_layer_verdicts_uses memory_budget wheel services)
set(tarvello_layer_run_uses memory_budget wheel services verdicts)
set(tarvello_layer_platform_uses services)
set(tarvello_layer_app_uses memory_budget wheel services verdicts run platform)

# Writes layer_refusals/<layer>: a refusal for each header of the layers it
# does not use. The headers are found anew whenever one is added.
function(tarvello_write_refusals layer)
  set(root ${PROJECT_BINARY_DIR}/layer_refusals/${layer})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(other IN LISTS tarvello_layers)
    if(other STREQUAL layer OR other IN_LIST tarvello_layer_${layer}_uses)
      continue()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${other}/*.hpp)
    foreach(header IN LISTS headers)
      file(WRITE ${root}/${header}
           "#error \"${header} is of the ${other} layer, which the ${layer} layer does not use (src/README.md)\"\n")
    endforeach()
  endforeach()
endfunction()

foreach(layer IN LISTS tarvello_layers)
  tarvello_write_refusals(${layer})
endforeach()

# Holds target to layer: its compiles see the layers that layer uses and
# no others.
function(tarvello_in_layer target layer)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  else()
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_BINARY_DIR}/layer_refusals/${layer})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# Compiles every header of layer (or of the given folders and headers of
# it) in the layer's own sight, with the definitions that the build's
# headers switch on (tarvello_build_definitions), before library builds.
# Headers for threads are left out where the platform has none
# (tarvello_headers_not_built).
function(tarvello_check_layer layer library)
  set(folders ${ARGN})
  if(NOT folders)
    set(folders ${layer})
  endif()
  set(includes "// Every header of the ${layer} layer, in its own sight.\n")
  foreach(folder IN LISTS folders)
    if(folder MATCHES "\\.hpp$")
      set(headers ${folder})
    else()
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${folder}/*.hpp)
    endif()
    list(REMOVE_ITEM headers ${tarvello_headers_not_built})
    foreach(header IN LISTS headers)
      string(APPEND includes "#include \"${header}\"\n")
    endforeach()
  endforeach()
  set(check ${PROJECT_BINARY_DIR}/layer_checks/${layer}.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "${includes}")
  add_library(tarvello_layer_check_${layer} OBJECT ${check})
  target_compile_definitions(tarvello_layer_check_${layer} PRIVATE ${tarvello_build_definitions})
  target_link_libraries(tarvello_layer_check_${layer} PRIVATE tarvello_warnings)
  tarvello_in_layer(tarvello_layer_check_${layer} ${layer})
  # Whatever builds the layer's library, or a library that uses it, builds
  # the check first.
  add_dependencies(${library} tarvello_layer_check_${layer})
endfunction()
