# Each layer under src/ is seen by what links it and by nothing else, so that
# a layer that includes a header of a higher one fails to build.
#
# pelnor_layer(TARGET PATH...): the PATHs (under src/, a folder or a file)
# are TARGET's headers. Each is linked into a folder of TARGET's own in the
# build tree, by the same path, and that folder is TARGET's public include
# folder: "roster/Person.h" is found by the targets that link pelnor_roster.
function(pelnor_layer target)
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  # Made afresh, so that a header moved or gone is not found by its old link.
  file(REMOVE_RECURSE ${view})
  foreach(path ${ARGN})
    get_filename_component(parent ${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${view}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${view})
endfunction()
