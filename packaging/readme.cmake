# Writes the README as one of its two kinds of readers has it:
#   cmake -DIN=README.md -DOUT=FILE -DFOR=clone|package -P readme.cmake
# README.md serves a clone of the sources and, under /usr/share/doc/marlovex, the Debian
# package. What only a clone has is marked <!-- clone --> ... <!-- /clone -->; what only the
# package's copy says is a comment, <!-- installed: ... -->, which a clone's view of the file
# does not show. FOR=clone gives the file as a clone shows it: without the package's comments.
# FOR=package gives the package's copy: without the clone's parts, with the package's comments
# as text, and with the scans of tests/data named where the package puts them, in examples/.
# Unbalanced markers fail.
cmake_minimum_required(VERSION 3.20)

foreach(variable IN ITEMS IN OUT FOR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "readme.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT FOR STREQUAL "clone" AND NOT FOR STREQUAL "package")
  message(FATAL_ERROR "readme.cmake: FOR is clone or package, not ${FOR}")
endif()

file(READ "${IN}" text)

# Takes every stretch from open to the next close out of text; what lies between them goes too
# (DROP), stays as it is (KEEP) or stays less one blank or line end on each side (TRIM).
function(take_out open close inside_is)
  string(LENGTH "${open}" open_length)
  string(LENGTH "${close}" close_length)
  set(rest "${text}")
  set(result "")
  while(TRUE)
    string(FIND "${rest}" "${open}" start)
    if(start EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" 0 ${start} before)
    math(EXPR inside_start "${start} + ${open_length}")
    string(SUBSTRING "${rest}" ${inside_start} -1 rest)
    string(FIND "${rest}" "${close}" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${IN}: \"${open}\" without \"${close}\" after it")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} inside)
    math(EXPR after "${end} + ${close_length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(APPEND result "${before}")
    if(inside_is STREQUAL "TRIM")
      string(REGEX REPLACE "^[ \n]" "" inside "${inside}")
      string(REGEX REPLACE "[ \n]$" "" inside "${inside}")
    endif()
    if(NOT inside_is STREQUAL "DROP")
      string(APPEND result "${inside}")
    endif()
  endwhile()
  string(APPEND result "${rest}")
  set(text "${result}" PARENT_SCOPE)
endfunction()

if(FOR STREQUAL "clone")
  take_out("<!-- installed:" "-->" DROP)
  take_out("<!-- clone -->" "<!-- /clone -->" KEEP)
else()
  take_out("<!-- clone -->" "<!-- /clone -->" DROP)
  take_out("<!-- installed:" "-->" TRIM)
  string(REPLACE "tests/data" "examples" text "${text}")
endif()
foreach(marker IN ITEMS "<!-- clone" "<!-- /clone" "<!-- installed")
  string(FIND "${text}" "${marker}" stray)
  if(NOT stray EQUAL -1)
    message(FATAL_ERROR "${IN}: a \"${marker}\" marker out of place")
  endif()
endforeach()
# What was taken out leaves no run of blank lines behind.
string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
string(REGEX REPLACE "\n+$" "\n" text "${text}")
file(WRITE "${OUT}" "${text}")
