# The per-user installer, build-windows/pelnor-<version>-setup.exe: the
# program's folder as the zip holds it (a stripped install, as cpack makes
# it, staged in installer/stage), packed by NSIS (makensis, Debian's nsis)
# with packaging/windows/installer.nsi. Its own target, "installer", which
# scripts/windows builds after the zip and the windows-installer test
# fixture before the installer's test.
find_program(PELNOR_MAKENSIS makensis)
set(setup ${CMAKE_BINARY_DIR}/pelnor-${PROJECT_VERSION}-setup.exe)
if(NOT PELNOR_MAKENSIS)
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing: apt-get install nsis (scripts/windows does)"
    COMMAND ${CMAKE_COMMAND} -E false)
  return()
endif()

set(stage ${CMAKE_BINARY_DIR}/installer/stage)
set(payload ${CMAKE_BINARY_DIR}/installer/payload.nsh)
set(script ${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi)
# Its own texts, one file a language.
file(GLOB texts ${PROJECT_SOURCE_DIR}/packaging/windows/lang/*.nsh)
# The file version Windows shows has four numbers.
set(version4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
foreach(part PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    string(APPEND version4 .0)
  else()
    string(APPEND version4 .${PROJECT_VERSION_${part}})
  endif()
endforeach()
set(nsis_options -V2 -DVERSION=${PROJECT_VERSION} -DVERSION4=${version4})
if(PELNOR_WERROR)
  list(APPEND nsis_options -WX)
endif()

# Staged afresh each time, so that a file no longer installed is not packed.
add_custom_command(OUTPUT ${setup}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --strip
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUTPUT=${payload} -P ${PROJECT_SOURCE_DIR}/cmake/InstallerPayload.cmake
  COMMAND ${PELNOR_MAKENSIS} ${nsis_options} -DPAYLOAD=${payload} -DOUTFILE=${setup} ${script}
  # The install rules as well: what is installed, and how it is stripped.
  DEPENDS pelnor ${script} ${texts} ${PROJECT_SOURCE_DIR}/cmake/InstallerPayload.cmake ${CMAKE_BINARY_DIR}/cmake_install.cmake
    $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
  COMMENT "Packing pelnor-${PROJECT_VERSION}-setup.exe with NSIS"
  VERBATIM)
add_custom_target(installer DEPENDS ${setup})
