# The layers of the code: the tree keeps to the allowed include graph, and the check does fail
# on a wrong include planted in a small tree of its own.
add_test(NAME layers.include_check COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-includes)
add_test(NAME layers.include_check_planted
  COMMAND ${CMAKE_COMMAND} -DCHECK=${PROJECT_SOURCE_DIR}/scripts/check-includes
    -DTREE=${PROJECT_BINARY_DIR}/include-check-planted -P ${CMAKE_CURRENT_LIST_DIR}/IncludeCheckPlanted.cmake.in)
