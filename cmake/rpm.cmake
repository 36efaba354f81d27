# The RPM changelog, from the Debian one: each entry
#   tarvello (VERSION) DIST; urgency=U
#
#     * text
#       more text
#
#    -- NAME <EMAIL>  Www, DD Mmm YYYY HH:MM:SS +ZZZZ
# becomes
#   * Www Mmm DD YYYY NAME <EMAIL> - VERSION-RELEASE
#   - text
#     more text
function(tarvello_rpm_changelog debian_changelog release output)
  file(STRINGS ${debian_changelog} lines)
  set(text "")
  set(body "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
      set(version ${CMAKE_MATCH_1})
      set(body "")
    elseif(line MATCHES "^ -- (.+)  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+) ")
      set(who ${CMAKE_MATCH_1})
      set(day ${CMAKE_MATCH_2})
      set(month ${CMAKE_MATCH_3})
      set(year ${CMAKE_MATCH_4})
      string(REGEX MATCH "^ -- .+  ([A-Za-z]+)," weekday "${line}")
      set(weekday ${CMAKE_MATCH_1})
      string(LENGTH "${day}" day_length)
      if(day_length EQUAL 1)
        set(day "0${day}")
      endif()
      string(APPEND text "* ${weekday} ${month} ${day} ${year} ${who} - ${version}-${release}\n${body}\n")
    elseif(line MATCHES "^  \\* (.*)")
      string(APPEND body "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)")
      string(APPEND body "  ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
