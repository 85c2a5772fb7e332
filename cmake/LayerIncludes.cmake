# The includes that the layers' include folders (cmake/Layers.cmake) cannot
# refuse, checked in the sources:
# - a quoted include starting with "../", anywhere under src/: it reaches a
#   header beside the file's own folder, past the include folders;
# - in src/roster/, any Qt header (<Q...>, or a name in Qt's include folders
#   such as <qglobal.h>): the core is standard C++ alone;
# - in src/platform/core/, a header of Qt Gui or Qt Widgets: by module
#   (<QtWidgets/QMessageBox>, which Qt Core's include folder lets compile) or
#   by class (<QMessageBox>, <qwidget.h>), any name in those modules' include
#   folders that Qt Core does not have too;
# - files that include each other, directly or through others (see below).
#
#   cmake -DSOURCE_DIR=<src> -DQT_INCLUDE_DIR=<the folder holding QtCore/> -P LayerIncludes.cmake
#
# Prints each such include as FILE:LINE: INCLUDE: WHY and each such circle
# of files, and fails if there is one.
cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR QT_INCLUDE_DIR)
  if(NOT IS_DIRECTORY "${${variable}}")
    message(FATAL_ERROR "${variable} is not a folder: '${${variable}}'")
  endif()
endforeach()

# The names the Gui and Widgets modules give their headers, Core's taken out.
file(GLOB core_headers RELATIVE ${QT_INCLUDE_DIR}/QtCore ${QT_INCLUDE_DIR}/QtCore/*)
set(gui_headers)
foreach(module QtGui QtWidgets)
  file(GLOB names RELATIVE ${QT_INCLUDE_DIR}/${module} ${QT_INCLUDE_DIR}/${module}/*)
  if(NOT names)
    message(FATAL_ERROR "no headers in ${QT_INCLUDE_DIR}/${module}")
  endif()
  list(APPEND gui_headers ${names})
endforeach()
list(REMOVE_ITEM gui_headers ${core_headers})
set(qt_headers ${core_headers} ${gui_headers})

set(wrong 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(source ${sources})
  set(rule "")
  if(source MATCHES "^roster/")
    set(rule no-qt)
  elseif(source MATCHES "^platform/core/")
    set(rule no-gui)
  endif()
  # One list item a line: what a list would split on or bracket is masked
  # first (include lines hold none of it).
  file(READ ${SOURCE_DIR}/${source} text)
  string(REGEX REPLACE "[];[\\]" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
      continue()
    endif()
    set(include "${CMAKE_MATCH_1}")
    # The project's file it names: beside the including file, else under src/.
    if(include MATCHES "^\"(.*)\"$")
      get_filename_component(folder ${source} DIRECTORY)
      foreach(candidate "${folder}/${CMAKE_MATCH_1}" "${CMAKE_MATCH_1}")
        cmake_path(NORMAL_PATH candidate)
        if(EXISTS ${SOURCE_DIR}/${candidate} AND NOT candidate MATCHES "^\\.\\./")
          list(APPEND includes_${source} ${candidate})
          break()
        endif()
      endforeach()
    endif()
    set(why "")
    if(include MATCHES "^\"\\.\\./")
      set(why "reaches past the include folders; name the header by its layer")
    elseif(rule STREQUAL "no-qt" AND include MATCHES "^<Q")
      set(why "a Qt header in the core")
    elseif(rule STREQUAL "no-qt" AND include MATCHES "^<([^/>]+)>$" AND CMAKE_MATCH_1 IN_LIST qt_headers)
      set(why "a Qt header in the core")
    elseif(rule STREQUAL "no-gui" AND include MATCHES "^<(QtGui|QtWidgets)/")
      set(why "a Qt Gui or Widgets header below the gui layer")
    elseif(rule STREQUAL "no-gui" AND include MATCHES "^<([^/>]+)>$" AND CMAKE_MATCH_1 IN_LIST gui_headers)
      set(why "a Qt Gui or Widgets header below the gui layer")
    endif()
    if(why)
      message("src/${source}:${number}: ${include}: ${why}")
      math(EXPR wrong "${wrong} + 1")
    endif()
  endforeach()
endforeach()

# Files that include each other, directly or through others. A header and
# its .cpp are one part, and so is a .cpp under linux/ or windows/ with the
# interface it implements (the first file it includes). Held to it: the
# folders below; the three windows in forms/ open one another by design.
set(untangled platform program roster)
set(parts)
foreach(source ${sources})
  string(REGEX REPLACE "\\.(h|cpp)$" "" part ${source})
  if(source MATCHES "/(linux|windows)/[^/]+\\.cpp$" AND includes_${source})
    list(GET includes_${source} 0 interface)
    string(REGEX REPLACE "\\.(h|cpp)$" "" part ${interface})
  endif()
  set(part_of_${source} ${part})
  list(APPEND parts ${part})
endforeach()
list(REMOVE_DUPLICATES parts)
foreach(source ${sources})
  foreach(included IN LISTS includes_${source})
    if(NOT part_of_${included} STREQUAL part_of_${source})
      list(APPEND uses_${part_of_${source}} ${part_of_${included}})
    endif()
  endforeach()
endforeach()
foreach(part ${parts})
  set(reach ${uses_${part}})
  set(queue ${reach})
  while(queue)
    list(POP_FRONT queue next)
    foreach(further IN LISTS uses_${next})
      if(NOT further IN_LIST reach)
        list(APPEND reach ${further})
        list(APPEND queue ${further})
      endif()
    endforeach()
  endwhile()
  set(reach_${part} ${reach})
endforeach()
set(told)
foreach(part ${parts})
  if(part IN_LIST told OR NOT part IN_LIST reach_${part})
    continue()
  endif()
  set(cycle ${part})
  foreach(other IN LISTS reach_${part})
    if(part IN_LIST reach_${other})
      list(APPEND cycle ${other})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES cycle)
  list(SORT cycle)
  list(APPEND told ${cycle})
  string(REGEX MATCH "^[^/]+" folder ${part})
  if(folder IN_LIST untangled)
    list(JOIN cycle ", " names)
    message("src/: these include each other, directly or through others: ${names}")
    math(EXPR wrong "${wrong} + 1")
  endif()
endforeach()

list(LENGTH sources checked)
if(wrong)
  message(FATAL_ERROR "${wrong} include(s) or circle(s) of files break the layer rule"
    " (docs/DEVELOPING.md, \"Layers and folders\")")
endif()
message("${checked} files under ${SOURCE_DIR}: every include keeps the layer rule")
