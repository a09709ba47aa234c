# Native build: the plugin's code linked with the simulated host, and the unit tests.
find_package(GTest REQUIRED)

# A float converted to an integer it does not fit is undefined as well; GCC's "undefined"
# group leaves that check out, and the soak's speeds and settings reach such conversions.
if(ZVK_SANITIZE)
    target_compile_options(plugin_core PRIVATE -fsanitize=float-cast-overflow)
    target_compile_options(sim_world PRIVATE -fsanitize=float-cast-overflow)
endif()

file(GLOB UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*_test.cpp)
# The driver's scenario checks and golden files are plain JSON work, tested here rather
# than under Wine. The script test calls the plugin's entry, which natively starts nothing
# at load.
add_executable(unit_tests ${UNIT_TESTS} tests/unit/test_support.cpp tests/png_samples.cpp
                          sim/driver/check.cpp sim/driver/golden.cpp src/main/dll_main.cpp)
target_link_libraries(unit_tests PRIVATE zvk_sim GTest::gtest_main)
target_include_directories(unit_tests PRIVATE tests)
include(GoogleTest)
gtest_discover_tests(unit_tests PROPERTIES LABELS unit
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# Includes between the plugin's folders run one way, from the top down; the self-test shows
# the check catches an upward include and a cycle.
add_test(NAME layering.includes
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layering/check_includes.py
                 ${CMAKE_SOURCE_DIR}/src)
add_test(NAME layering.self_test
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/layering/check_includes.py
                 --self-test)
set_tests_properties(layering.includes layering.self_test PROPERTIES LABELS layering)

# Not tests: `make bench` runs them and prints their ratio lines.
add_executable(pattern_bench tests/bench/pattern_bench.cpp)
target_link_libraries(pattern_bench PRIVATE zvk_sim)

# The plugin against a bare host that records nothing (the world's recording would dominate
# a frame); the world still serves the platform side: files, keys, clock, image. The bare
# host defines the host's functions, so the world's own (sim/host_api.cpp) stay unlinked.
add_executable(frame_bench tests/bench/bare_host.cpp tests/bench/bench_game_native.cpp
                           tests/bench/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE zvk_sim)

# Every Markdown file's links and pictures exist (the zipped guide's are checked with the
# release); once, in the plain native build.
if(NOT ZVK_SANITIZE)
    add_test(NAME docs.links COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/docs/check_links.py
                                     --root ${CMAKE_SOURCE_DIR})
    add_test(NAME docs.link_checker COMMAND ${Python3_EXECUTABLE}
                                            ${CMAKE_SOURCE_DIR}/tests/docs/check_links_test.py)
    set_tests_properties(docs.links docs.link_checker PROPERTIES LABELS docs)

    # The README's second command, first on a fresh machine: the Windows preset configures
    # and builds the plugin without the skin preview's packages (make plugin installs only
    # the base group).
    add_test(NAME dist.plugin_alone
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/dist/plugin_alone.sh ${CMAKE_SOURCE_DIR}
                     ${CMAKE_CURRENT_BINARY_DIR}/plugin-alone)
    set_tests_properties(dist.plugin_alone PROPERTIES LABELS dist)
endif()

include(cmake/fuzz.cmake)
include(cmake/preview.cmake)
