# The version has one source, the file VERSION; the commit's date comes from git. Both reach
# the code through a generated header, and the Windows file properties through the plugin's
# version resource. Dates come from the commit, never the clock, so a build is reproducible.
file(STRINGS ${CMAKE_SOURCE_DIR}/VERSION ZVK_VERSION LIMIT_COUNT 1)
if(NOT ZVK_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "VERSION must hold major.minor.patch, not '${ZVK_VERSION}'")
endif()
set(ZVK_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")

execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs
                OUTPUT_VARIABLE ZVK_COMMIT_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE git_result ERROR_QUIET)
if(NOT git_result EQUAL 0 OR ZVK_COMMIT_DATE STREQUAL "")
    set(ZVK_COMMIT_DATE "unknown")
endif()
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE ZVK_COMMIT_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

set(ZVK_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/src/version.h.in ${ZVK_GENERATED}/zvk_version.h @ONLY)
# Configure again when the version or the checked-out commit changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)
if(EXISTS ${CMAKE_SOURCE_DIR}/.git/HEAD)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/.git/HEAD)
endif()
