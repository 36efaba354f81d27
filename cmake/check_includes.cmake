# Holds every source, test and tool to the layers' table (layers.txt):
#   cmake -DROOT=<source tree> -DTABLE=<layers.txt> [-DSTAMP=<file>] -P check_includes.cmake
# Every quoted include names its layer from src/ ("wheel/gaps.hpp"; a
# test's shared helpers are "support/..."). A source of src/<layer>/
# includes headers of its own layer and of the layers it uses, and no
# other. A header inside a layer is included only by that layer's sources
# and its tests (tests/<layer>/). Each include that breaks a rule is named,
# with the file and line, and the check fails; STAMP is written when none
# does, so that the build checks again only after a change.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layer_table.cmake)
tarvello_read_layers(${TABLE})

# The layer that path (from ROOT) belongs to, and whether it is a source of
# it ("source"), one of its tests ("test") or neither ("outside": the
# tests' support, the tools, the benchmarks, the fuzzer).
function(tarvello_owner path layer_out kind_out)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts depth)
  set(layer "")
  set(kind outside)
  if(depth GREATER 2)
    list(GET parts 0 top)
    list(GET parts 1 folder)
    if(folder IN_LIST tarvello_layers AND top STREQUAL "src")
      set(layer ${folder})
      set(kind source)
    elseif(folder IN_LIST tarvello_layers AND top STREQUAL "tests")
      set(layer ${folder})
      set(kind test)
    endif()
  endif()
  set(${layer_out} "${layer}" PARENT_SCOPE)
  set(${kind_out} ${kind} PARENT_SCOPE)
endfunction()

# The first line of path at which included stands, for the message.
function(tarvello_line_of path included line_out)
  file(STRINGS ${ROOT}/${path} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(FIND "${line}" "\"${included}\"" at)
    if(NOT at EQUAL -1)
      break()
    endif()
  endforeach()
  set(${line_out} ${number} PARENT_SCOPE)
endfunction()

# Why path may not include included, or nothing.
function(tarvello_refusal path included refusal_out)
  tarvello_owner(${path} owner kind)
  string(REGEX MATCH "^[^/]+" named "${included}")
  set(refusal "")
  if(NOT named IN_LIST tarvello_layers AND NOT (named STREQUAL "support" AND NOT kind STREQUAL "source"))
    set(refusal "names no layer: an include names its layer from src/, as \"wheel/gaps.hpp\"")
  elseif(kind STREQUAL "source" AND NOT named STREQUAL owner AND NOT named IN_LIST tarvello_layer_${owner}_uses)
    set(refusal "${included} is of the ${named} layer, which the ${owner} layer does not use")
  elseif(named IN_LIST tarvello_layers AND NOT named STREQUAL owner)
    foreach(inside IN LISTS tarvello_layer_${named}_inside)
      string(FIND "${included}" "${inside}/" at)
      if(at EQUAL 0)
        set(refusal "${included} is inside the ${named} layer: only its own sources and tests include it")
      endif()
    endforeach()
  endif()
  set(${refusal_out} "${refusal}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.hpp ${ROOT}/tests/*.cpp ${ROOT}/tests/*.hpp
     ${ROOT}/tools/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.cpp)
set(refusals 0)
foreach(path IN LISTS files)
  file(STRINGS ${ROOT}/${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${include}")
    tarvello_refusal(${path} ${included} refusal)
    if(refusal)
      tarvello_line_of(${path} ${included} line)
      message("${path}:${line}: ${refusal} (src/README.md)")
      math(EXPR refusals "${refusals} + 1")
    endif()
  endforeach()
endforeach()
if(refusals GREATER 0)
  message(FATAL_ERROR "${refusals} includes break the layers (cmake/layers.txt)")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
