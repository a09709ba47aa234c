# Native build: the plugin's code linked with the simulated host, and the unit tests.
find_package(GTest REQUIRED)

option(ZVK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZVK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The plugin's code with the world standing in for the host and the operating system.
# png_check.cpp is in both lists; one copy is enough here.
set(NATIVE_SOURCES ${PLUGIN_SOURCES} ${WORLD_SOURCES} sim/native_platform.cpp)
list(REMOVE_DUPLICATES NATIVE_SOURCES)
add_library(zvk_sim STATIC ${NATIVE_SOURCES})
target_include_directories(zvk_sim PUBLIC src ${CMAKE_SOURCE_DIR})
target_compile_definitions(zvk_sim PUBLIC ZVK_RESOURCE_DIR="${CMAKE_SOURCE_DIR}/resources"
                                          ZVK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

file(GLOB UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*_test.cpp)
add_executable(unit_tests ${UNIT_TESTS} tests/unit/test_support.cpp)
target_link_libraries(unit_tests PRIVATE zvk_sim GTest::gtest_main)
target_include_directories(unit_tests PRIVATE tests)
include(GoogleTest)
gtest_discover_tests(unit_tests PROPERTIES LABELS unit
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# Not a test: `make bench` runs it and prints the ratio line.
add_executable(pattern_bench tests/bench/pattern_bench.cpp)
target_link_libraries(pattern_bench PRIVATE zvk_sim)

include(cmake/preview.cmake)
