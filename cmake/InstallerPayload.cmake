# cmake -DSTAGE=<folder> -DOUTPUT=<payload.nsh> -P InstallerPayload.cmake
# Writes what the installer (packaging/windows/installer.nsi) installs and
# its uninstaller deletes, from one listing of the staged install: the
# macros PelnorInstallFiles and PelnorDeleteFiles, and PELNOR_PAYLOAD_KB,
# the files' size for the uninstall entry.
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${STAGE}" OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DSTAGE=<folder> -DOUTPUT=<file> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

file(GLOB_RECURSE files RELATIVE "${STAGE}" LIST_DIRECTORIES false "${STAGE}/*")
list(SORT files)
if(NOT "pelnor.exe" IN_LIST files)
  message(FATAL_ERROR "no pelnor.exe in ${STAGE}")
endif()
# The user's data file is never part of the program.
if("pelnor.txt" IN_LIST files)
  message(FATAL_ERROR "${STAGE} holds a data file pelnor.txt")
endif()

# NSIS reads "$" as the start of a variable.
function(nsis_text out text)
  string(REPLACE "$" "$$" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(install "")
set(delete "")
set(folders "")
set(bytes 0)
set(current_folder "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  if(NOT folder STREQUAL current_folder)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    nsis_text(windows_folder "${windows_folder}")
    if(folder STREQUAL "")
      string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
      # The folder and those above it, to be removed when empty.
      set(up "${folder}")
      while(NOT up STREQUAL "")
        string(REPLACE "/" "\\" windows_up "${up}")
        nsis_text(windows_up "${windows_up}")
        list(APPEND folders "${windows_up}")
        get_filename_component(up "${up}" DIRECTORY)
      endwhile()
    endif()
    set(current_folder "${folder}")
  endif()
  nsis_text(source "${STAGE}/${file}")
  string(REPLACE "/" "\\" windows_file "${file}")
  nsis_text(windows_file "${windows_file}")
  string(APPEND install "  File \"${source}\"\n")
  string(APPEND delete "  Delete \"$INSTDIR\\${windows_file}\"\n")
  file(SIZE "${STAGE}/${file}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
# Deepest first, each only when empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  string(APPEND delete "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
math(EXPR kilobytes "(${bytes} + 1023) / 1024")

file(WRITE "${OUTPUT}.new" "; Made by cmake/InstallerPayload.cmake from ${STAGE}.
!define PELNOR_PAYLOAD_KB ${kilobytes}
!macro PelnorInstallFiles
${install}!macroend
!macro PelnorDeleteFiles
${delete}!macroend
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
