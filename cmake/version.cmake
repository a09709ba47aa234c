# The version has one source, the file VERSION; the commit's date comes from git. Both reach
# the code through a generated header, and the Windows file properties through the plugin's
# version resource. Dates come from the commit, never the clock, so a build is reproducible.
file(STRINGS ${CMAKE_SOURCE_DIR}/VERSION ZVK_VERSION LIMIT_COUNT 1)
if(NOT ZVK_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "VERSION must hold major.minor.patch, not '${ZVK_VERSION}'")
endif()
set(ZVK_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")

# The commit's time, in UTC, as the release packer takes it: SOURCE_DATE_EPOCH when set,
# else git's commit time. string(TIMESTAMP) formats SOURCE_DATE_EPOCH instead of the clock.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_result ERROR_QUIET)
    if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP ZVK_COMMIT_DATE "%Y-%m-%d" UTC)
else()
    set(ZVK_COMMIT_DATE "unknown")
endif()

set(ZVK_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/src/version.h.in ${ZVK_GENERATED}/zvk_version.h @ONLY)
# Configure again when the version or the checked-out commit changes: HEAD, the branch it
# names and the packed refs, wherever git keeps them (a worktree keeps them elsewhere).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute
                        --git-path HEAD --git-path packed-refs
                OUTPUT_VARIABLE git_files OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} symbolic-ref -q HEAD
                OUTPUT_VARIABLE head_ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(head_ref)
    execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute
                            --git-path ${head_ref}
                    OUTPUT_VARIABLE ref_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(APPEND git_files "\n${ref_file}")
endif()
string(REPLACE "\n" ";" git_files "${git_files}")
foreach(file ${git_files})
    if(EXISTS ${file})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
endforeach()
