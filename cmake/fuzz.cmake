# The hardening checks of the native build: the fuzz targets and the soak.
#
# Each fuzz target (tests/fuzz/*_fuzz.cpp) is built two ways:
# - with ZVK_FUZZ (the `fuzz` preset, clang): a libFuzzer program under ASan and UBSan, which
#   `make fuzz` runs from the committed corpus;
# - in the ordinary native builds (g++): a replay program that feeds the committed corpus to
#   the same function once, a CTest test, so a fixed crash stays fixed without clang.
set(FUZZ_TARGETS ini pattern_scan png_check file_version skin_ini)
set(FUZZ_SOURCES_ini src/platform/ini.cpp)
set(FUZZ_SOURCES_pattern_scan src/telemetry/pattern_scan.cpp)
set(FUZZ_SOURCES_png_check src/gauge/png_check.cpp)
set(FUZZ_SOURCES_file_version src/telemetry/file_version.cpp)
set(FUZZ_SOURCES_skin_ini src/gauge/skin_ini.cpp)
# The damaged streams that the Wine build replays through the system's decoder are sound
# to the image check alone (their chunks are whole): the check's replay takes them too.
set(FUZZ_EXTRA_CORPUS_png_check ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/png_decode)

option(ZVK_FUZZ "Build the libFuzzer targets (clang only)" OFF)

foreach(target ${FUZZ_TARGETS})
    if(ZVK_FUZZ)
        add_executable(${target}_fuzz tests/fuzz/${target}_fuzz.cpp ${FUZZ_SOURCES_${target}})
        target_include_directories(${target}_fuzz PRIVATE src)
        target_compile_definitions(${target}_fuzz PRIVATE ZVK_LIBFUZZER)
        target_compile_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined
                               -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    endif()
    add_executable(fuzz_replay_${target} tests/fuzz/${target}_fuzz.cpp tests/fuzz/replay_main.cpp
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

# A float converted to an integer it does not fit is undefined as well; GCC's "undefined"
# group leaves that check out, and the soak's speeds and settings reach such conversions.
if(ZVK_SANITIZE)
    target_compile_options(zvk_sim PRIVATE -fsanitize=float-cast-overflow)
endif()
