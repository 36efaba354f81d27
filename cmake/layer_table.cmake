# Reads the layers' table (cmake/layers.txt): sets tarvello_layers, and for
# each layer tarvello_layer_<layer>_uses and tarvello_layer_<layer>_inside.
# Both the build (layers.cmake) and the check of includes
# (check_includes.cmake) read it so.
function(tarvello_read_layers table)
  file(STRINGS ${table} rows REGEX "^[a-z_]+ *\\|")
  set(layers "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" columns "${row}")
    list(GET columns 0 layer)
    list(GET columns 1 uses)
    list(GET columns 2 inside)
    string(STRIP "${layer}" layer)
    separate_arguments(uses UNIX_COMMAND "${uses}")
    separate_arguments(inside UNIX_COMMAND "${inside}")
    list(APPEND layers ${layer})
    set(tarvello_layer_${layer}_uses ${uses} PARENT_SCOPE)
    set(tarvello_layer_${layer}_inside ${inside} PARENT_SCOPE)
  endforeach()
  set(tarvello_layers ${layers} PARENT_SCOPE)
endfunction()
