# The hardening checks of the native build: the fuzz targets and the soak.
#
# Each fuzz target (tests/fuzz/NAME_fuzz.cpp, its seeds in tests/fuzz/corpus/NAME) is built
# two ways:
# - with ZVK_FUZZ (the `fuzz` preset, clang): a libFuzzer program under ASan and UBSan, which
#   `make fuzz` runs from the committed corpus (the preset builds them all: `fuzzers`);
# - in the ordinary native builds (g++): a replay program that feeds the committed corpus to
#   the same function once, a CTest test, so a fixed crash stays fixed without clang.
# Each takes the one file whose code it fuzzes, which needs no other: clang compiles these
# files, not the whole plugin.
file(GLOB FUZZ_HARNESSES CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
set(FUZZ_SOURCES_ini src/platform/ini.cpp)
set(FUZZ_SOURCES_pattern_scan src/telemetry/pattern_scan.cpp)
set(FUZZ_SOURCES_png_check src/gauge/png_check.cpp)
set(FUZZ_SOURCES_file_version src/telemetry/file_version.cpp)
set(FUZZ_SOURCES_skin_ini src/gauge/skin_ini.cpp)
# The damaged streams that the Wine build replays through the system's decoder are sound
# to the image check alone (their chunks are whole): the check's replay takes them too.
set(FUZZ_EXTRA_CORPUS_png_check ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/png_decode)

option(ZVK_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(ZVK_FUZZ)
    add_custom_target(fuzzers)
endif()
foreach(harness ${FUZZ_HARNESSES})
    get_filename_component(target ${harness} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" target ${target})
    if(ZVK_FUZZ)
        add_executable(${target}_fuzz ${harness} ${FUZZ_SOURCES_${target}})
        target_include_directories(${target}_fuzz PRIVATE src)
        target_compile_definitions(${target}_fuzz PRIVATE ZVK_LIBFUZZER)
        target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined
                               -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
        add_dependencies(fuzzers ${target}_fuzz)
    endif()
    add_executable(fuzz_replay_${target} ${harness} tests/fuzz/replay_main.cpp
                                         ${FUZZ_SOURCES_${target}})
    target_include_directories(fuzz_replay_${target} PRIVATE src)
    add_test(NAME fuzz_replay.${target}
             COMMAND fuzz_replay_${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${target}
                     ${FUZZ_EXTRA_CORPUS_${target}})
    set_tests_properties(fuzz_replay.${target} PROPERTIES LABELS fuzz)
endforeach()

# The soak: the whole plugin against a lying world. `make test` runs a short one in both
# native builds (the sanitizer build catches undefined behaviour); `make soak` the million.
add_executable(soak tests/soak/soak.cpp)
target_link_libraries(soak PRIVATE zvk_sim)
add_test(NAME soak.short COMMAND soak --frames 5000)
set_tests_properties(soak.short PROPERTIES LABELS soak)
# A soak that records no run fails: 400 frames end before the first calm stretch (frame 500),
# and this one property is the run's only failure.
add_test(NAME soak.no_run COMMAND soak --frames 400)
set_tests_properties(
    soak.no_run PROPERTIES LABELS soak PASS_REGULAR_EXPRESSION
                           "FAILED: runs were recorded [^\n]*: none in 400 frames\n[0-9]+ passed, 1 failed")
