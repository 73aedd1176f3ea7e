# The include lines of a source file, for the checks of the include graph: sets OUT to a list of
# "NUMBER|QUOTE|HEADER" items, one per #include, NUMBER its line, QUOTE < or ", HEADER as written.
function(include_lines path out)
  file(STRINGS "${path}" lines)
  set(number 0)
  set(found)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND found "${number}|${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
