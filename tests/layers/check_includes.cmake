# Checks that the core library stays free of widgets and that its folders depend one way:
#   cmake -DSOURCE_DIR=<src> -DSOURCES=<file listing the core's sources> -DWIDGET_HEADERS=<QtWidgets
#         include folder> -DGUI_HEADERS=<QtGui include folder> [-DEXPECT=N] -P check_includes.cmake
# Each source of the core library (relative to SOURCE_DIR, or absolute) must lie outside the
# widget folders and include no QtWidgets header, no generated form header (ui_*.h), nothing of
# the widget folders (app/, */panel/, */view/, forms/) and nothing of marlovex-ratio's own (cli/);
# within the core, platform <- scan <- ratio <- plot: a folder includes only from itself and the
# folders before it. Every offence is printed as FILE:LINE: reason. The check passes when it finds
# exactly EXPECT offences (0 by default), so that a fixture of planted includes checks the check.

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/include_lines.cmake)

foreach(variable SOURCE_DIR SOURCES WIDGET_HEADERS GUI_HEADERS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_includes.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT DEFINED EXPECT)
  set(EXPECT 0)
endif()

# Every header name QtWidgets installs (QWidget, qwidget.h, ...), less any QtGui has too.
file(GLOB widget_paths LIST_DIRECTORIES false "${WIDGET_HEADERS}/*")
file(GLOB gui_paths LIST_DIRECTORIES false "${GUI_HEADERS}/*")
set(widget_names)
foreach(path ${widget_paths})
  get_filename_component(name "${path}" NAME)
  list(APPEND widget_names "${name}")
endforeach()
foreach(path ${gui_paths})
  get_filename_component(name "${path}" NAME)
  list(REMOVE_ITEM widget_names "${name}")
endforeach()
list(LENGTH widget_names widget_count)
if(widget_count LESS 100)
  # Too few to be the QtWidgets folder: the check would let widget headers through.
  message(FATAL_ERROR "no QtWidgets headers in ${WIDGET_HEADERS}")
endif()

set(layers platform scan ratio plot)
string(REPLACE ";" " <- " layer_order "${layers}")
set(widget_folder_pattern "^(app|cli|forms)/|/(panel|view)/")

file(STRINGS "${SOURCES}" sources)
set(checked 0)
set(offences 0)
foreach(source ${sources})
  if(IS_ABSOLUTE "${source}")
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  else()
    set(relative "${source}")
  endif()
  # Generated files (the build folder's) are the tools' own.
  if(relative MATCHES "^\\.\\./" OR NOT EXISTS "${SOURCE_DIR}/${relative}")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")

  string(REGEX MATCH "^[^/]+" layer "${relative}")
  list(FIND layers "${layer}" rank)
  if(rank LESS 0 OR relative MATCHES "${widget_folder_pattern}")
    message("${relative}: a core file outside the core's folders (${layer_order}) or in a widget folder")
    math(EXPR offences "${offences} + 1")
  endif()

  include_lines("${SOURCE_DIR}/${relative}" includes)
  foreach(include IN LISTS includes)
    string(REPLACE "|" ";" parts "${include}")
    list(GET parts 0 number)
    list(GET parts 1 quoted)
    list(GET parts 2 header)
    get_filename_component(header_name "${header}" NAME)
    set(reason "")
    if(header MATCHES "^QtWidgets(/|$)")
      set(reason "a QtWidgets header")
    elseif(quoted STREQUAL "<" AND NOT header MATCHES "/" AND header IN_LIST widget_names)
      set(reason "a QtWidgets header")
    elseif(header_name MATCHES "^ui_.*\\.h$")
      set(reason "a generated form header")
    elseif(header MATCHES "${widget_folder_pattern}")
      set(reason "a header of a widget folder or of marlovex-ratio")
    elseif(quoted STREQUAL "\"")
      string(REGEX MATCH "^[^/]+" included_layer "${header}")
      list(FIND layers "${included_layer}" included_rank)
      if(included_rank GREATER rank)
        set(reason "${included_layer}/ comes after ${layer}/: the core's folders depend one way, ${layer_order}")
      endif()
    endif()
    if(reason)
      message("${relative}:${number}: includes ${header}: ${reason}")
      math(EXPR offences "${offences} + 1")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source of the core library found under ${SOURCE_DIR}")
endif()
if(NOT offences EQUAL EXPECT)
  message(FATAL_ERROR "${offences} offences in ${checked} files, ${EXPECT} expected")
endif()
message("${checked} files checked, ${offences} offences as expected")
