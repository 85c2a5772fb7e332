# strip writes into each Windows file it strips the time it ran (Debian's
# binutils take SOURCE_DATE_EPOCH instead): the time pelnor.exe was built,
# so that every stripped install of one build, the zip's and the
# installer's, holds the same bytes. First, before any file is stripped.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    file(TIMESTAMP \"$<TARGET_FILE:pelnor>\" built \"%s\" UTC)
    set(ENV{SOURCE_DATE_EPOCH} \${built})
  endif()")
# What pelnor.exe loads besides the system's DLLs, installed beside it: Qt
# Core, Gui and Widgets, the Windows platform plugin (Qt finds plugins in the
# program's folder), the Windows 10 style, and the compiler's runtime DLLs,
# which the Qt DLLs need as well. A stripped install (cpack) strips them too.
set(deployed Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# Qt's own texts (its standard buttons' "Ja", "Nein") in each language Pelnor
# has a catalogue for, from Debian's qt6-translations-l10n: a .qm file is the
# same on every system. The program looks in translations\ beside itself.
file(GLOB pelnor_catalogues ${PROJECT_SOURCE_DIR}/translations/pelnor_*.ts)
foreach(catalogue ${pelnor_catalogues})
  string(REGEX REPLACE ".*pelnor_([a-z_A-Z]+)\\.ts$" "\\1" language "${catalogue}")
  if(language STREQUAL "en")
    continue()  # Qt's texts are English already
  endif()
  set(qt_catalogue /usr/share/qt6/translations/qtbase_${language}.qm)
  if(NOT EXISTS ${qt_catalogue})
    message(FATAL_ERROR "${qt_catalogue} is missing: apt-get install qt6-translations-l10n (scripts/windows does)")
  endif()
  install(FILES ${qt_catalogue} DESTINATION translations)
endforeach()
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not know where ${runtime} is (it said: ${path})")
  endif()
  install(FILES ${path} DESTINATION .)
  list(APPEND deployed ${runtime})
  # Where the tests, run from the build tree, find them.
  get_filename_component(dir "${path}" DIRECTORY)
  list(APPEND PELNOR_WINDOWS_RUNTIME_DIRS "${dir}")
endforeach()
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${deployed})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
        RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"${CMAKE_STRIP} could not strip \${file}\")
      endif()
    endforeach()
  endif()")
