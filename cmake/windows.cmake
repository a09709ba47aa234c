# Windows build: the shipped plugin, the stand-in host and its driver, and the tests that
# run them under Wine.

# Every program here links its runtime statically (a player's machine has no MinGW DLLs) and
# carries no link time stamp, so the same commit builds the same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)

# Programs made from here on run under Wine when a test starts them, in one prefix made
# for the build (never ~/.wine).
set(ZVK_WINEPREFIX ${CMAKE_CURRENT_BINARY_DIR}/wineprefix)
configure_file(cmake/wine-run.sh.in ${CMAKE_CURRENT_BINARY_DIR}/wine-run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_BINARY_DIR}/wine-run.sh)

# ---- The plugin --------------------------------------------------------------------------

# Import library for the host, made from our own .def: plain names in, decorated names out.
# dlltool names its symbols after the library's path as given: a bare name keeps the
# checkout's path out of the plugin's symbols.
set(HOST_IMPORT_LIB ${CMAKE_CURRENT_BINARY_DIR}/libhost.a)
add_custom_command(
    OUTPUT ${HOST_IMPORT_LIB}
    COMMAND x86_64-w64-mingw32-dlltool -d ${CMAKE_SOURCE_DIR}/src/host/host.def -l libhost.a
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/host/host.def)
add_custom_target(host_import DEPENDS ${HOST_IMPORT_LIB})

enable_language(RC)
# windres reads the images the script names, but the build cannot see that: name them.
file(GLOB EMBEDDED_IMAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.png)
set_source_files_properties(resources/ZVKgauge.rc PROPERTIES OBJECT_DEPENDS "${EMBEDDED_IMAGES}")
configure_file(resources/version.rc.in ${ZVK_GENERATED}/version.rc @ONLY)
# The platform seam for Windows: the system calls, the copy whose faults are guarded, and
# the system's image decoder (through ole32 alone). Compiled once, as the plugin's own code
# is, for the plugin and for the programs that test and time the seam.
enable_language(ASM)
add_library(win32_platform OBJECT src/platform/win32.cpp src/platform/guarded_copy.S
                                  src/platform/image_decode_win32.cpp)
target_include_directories(win32_platform PUBLIC src)
target_link_libraries(win32_platform PUBLIC ole32)

add_library(ZVKgauge SHARED src/main/dll_main.cpp resources/ZVKgauge.rc
                            ${ZVK_GENERATED}/version.rc)
set_target_properties(ZVKgauge PROPERTIES PREFIX "" SUFFIX ".asi")
# The resource script names its images relative to its own folder.
target_include_directories(ZVKgauge PRIVATE resources)
target_link_libraries(ZVKgauge PRIVATE win32_platform plugin_core ${HOST_IMPORT_LIB})
add_dependencies(ZVKgauge host_import)
# Compiled with the symbols (they go to a file of their own, below) and a section for each
# function and datum, so that only what the plugin calls is linked in; nothing of ours is
# exported: the loader needs no export, and a list of internals invites nobody to depend on
# them. The import table names the host's whole interface (host.def) from the first build
# on: a host that lacks any of it refuses the plugin at load, not in the middle of a drive.
foreach(target ZVKgauge plugin_core win32_platform)
    target_compile_options(${target} PRIVATE -g -ffunction-sections -fdata-sections)
endforeach()
file(STRINGS src/host/host.def HOST_IMPORTS REGEX "^[A-Za-z0-9]+ ==")
list(TRANSFORM HOST_IMPORTS REPLACE "^([A-Za-z0-9]+) ==.*" "-Wl,--undefined=__imp_\\1")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS src/host/host.def)
target_link_options(ZVKgauge PRIVATE ${HOST_IMPORTS} -Wl,--gc-sections -Wl,--exclude-all-symbols)
# The symbols go to a file of their own, ZVKgauge.asi.debug, kept beside the release's zip
# and not in it: the plugin ships stripped, and a crash address a player reports can still
# be read (the README's "Reading a crash address"). Source paths read /ZVKgauge/src/...
# from any checkout (CMakeLists.txt), so the same commit gives the same file
# anywhere. objcopy stamps the clock's time into each PE file it writes unless told to keep
# the input's; --preserve-dates keeps the link's 0 (tests/dist/reproducible.py checks it).
add_custom_command(TARGET ZVKgauge POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --preserve-dates --only-keep-debug $<TARGET_FILE:ZVKgauge>
            $<TARGET_FILE:ZVKgauge>.debug
    COMMAND ${CMAKE_OBJCOPY} --preserve-dates --strip-all $<TARGET_FILE:ZVKgauge>
    VERBATIM)

# ---- The stand-in host and its driver ------------------------------------------------------

if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp missing: run scripts/setup.sh (nlohmann-json3-dev)")
endif()

# The stand-in ScriptHookV.dll: the world, which judges the images it is handed with the
# plugin's own check (plugin_core's png_check.cpp).
add_library(sim_host SHARED ${WORLD_SOURCES} sim/ScriptHookV.def)
set_target_properties(sim_host PROPERTIES OUTPUT_NAME ScriptHookV PREFIX "")
target_compile_definitions(sim_host PRIVATE ZVK_SIM_DLL)
target_include_directories(sim_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(sim_host PRIVATE plugin_core ole32)

# The driver's code is compiled once and linked into one program per game file version the
# scenarios name: the driver stands in for the game's executable, whose version resource the
# plugin reads. zvk-sim itself carries none, as a game whose version cannot be told.
# A scenario's "sample" files come from the tests' own generator of small PNG files.
file(GLOB DRIVER_SOURCES CONFIGURE_DEPENDS sim/driver/*.cpp)
add_library(zvk_sim_driver OBJECT ${DRIVER_SOURCES} tests/png_samples.cpp)
target_compile_definitions(zvk_sim_driver PRIVATE ZVK_SIM_DRIVER)
target_include_directories(zvk_sim_driver PRIVATE src ${CMAKE_SOURCE_DIR} tests)
target_include_directories(zvk_sim_driver SYSTEM PRIVATE ${SYSTEM_HEADERS})
function(add_sim_driver name)
    add_executable(${name} $<TARGET_OBJECTS:zvk_sim_driver> ${ARGN})
    # version.dll reads the driver's own resource back, to check it against the scenario.
    target_link_libraries(${name} PRIVATE sim_host version)
endfunction()
add_sim_driver(zvk-sim)
set(GAME_FILE_VERSIONS 1.0.2944.0 1.0.3095.0 1.0.3586.0 1.0.889.19)
foreach(GAME_FILE_VERSION ${GAME_FILE_VERSIONS})
    string(REPLACE "." "," GAME_FILE_VERSION_COMMAS ${GAME_FILE_VERSION})
    configure_file(sim/driver/game_version.rc.in ${ZVK_GENERATED}/game_${GAME_FILE_VERSION}.rc
                   @ONLY)
    add_sim_driver(zvk-sim-${GAME_FILE_VERSION} ${ZVK_GENERATED}/game_${GAME_FILE_VERSION}.rc)
endforeach()

# The driver a scenario runs on: the one for its "fileVersion", or zvk-sim. Read at configure
# time, so a scenario's change of version configures again.
function(scenario_driver scenario out)
    file(READ ${scenario} text)
    string(JSON version ERROR_VARIABLE missing GET "${text}" fileVersion)
    if(missing)
        set(${out} zvk-sim PARENT_SCOPE)
    elseif(version IN_LIST GAME_FILE_VERSIONS)
        set(${out} zvk-sim-${version} PARENT_SCOPE)
    else()
        message(FATAL_ERROR "${scenario}: no driver for file version ${version} "
                            "(GAME_FILE_VERSIONS in cmake/windows.cmake)")
    endif()
endfunction()

# Small plugins of the tests' own, built like the real one.
function(add_test_plugin name source)
    add_library(${name} SHARED ${source})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".asi")
    target_include_directories(${name} PRIVATE src)
    target_link_libraries(${name} PRIVATE ${HOST_IMPORT_LIB})
    add_dependencies(${name} host_import)
endfunction()

add_test_plugin(probe_keys_clock tests/e2e/probe/keys_clock.cpp)

# ---- Tests under Wine ----------------------------------------------------------------------

add_test(NAME wine.prefix COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh ${ZVK_WINEPREFIX})
set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wine LABELS e2e)
add_test(NAME wine.stop COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-stop.sh ${ZVK_WINEPREFIX})
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine LABELS e2e)
# A test whose programs run in that prefix.
function(add_wine_test name label)
    add_test(NAME ${name} ${ARGN})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine LABELS ${label})
endfunction()

set(E2E_WORK ${CMAKE_CURRENT_BINARY_DIR}/e2e)
# The runs' game folders, which the driver marks as its own (not e2e/NAME, where older build
# trees keep unmarked folders that it would refuse).
set(E2E_RUNS ${E2E_WORK}/runs)
file(GLOB SCENARIOS CONFIGURE_DEPENDS tests/e2e/scenarios/*.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SCENARIOS})
foreach(scenario ${SCENARIOS})
    get_filename_component(name ${scenario} NAME_WE)
    scenario_driver(${scenario} driver)
    add_wine_test(e2e.${name} e2e
                  COMMAND ${driver} --plugin $<TARGET_FILE:ZVKgauge> --scenario ${scenario}
                          --workdir ${E2E_RUNS}/${name} --trace ${E2E_WORK}/${name}.trace.jsonl
                          --source ${CMAKE_SOURCE_DIR})
endforeach()

# The natives forced on a build without them: the world answers as the script host would,
# and the run must fail naming the native. In a folder of its own, so the scan above does
# not take it for a scenario that passes.
set(FORCED_NATIVES ${CMAKE_SOURCE_DIR}/tests/e2e/failing/readout_natives_forced_2944.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FORCED_NATIVES})
scenario_driver(${FORCED_NATIVES} driver)
add_wine_test(e2e.readout_natives_forced_2944 e2e
              COMMAND ${driver} --plugin $<TARGET_FILE:ZVKgauge> --scenario ${FORCED_NATIVES}
                      --workdir ${E2E_RUNS}/readout_natives_forced_2944
                      --source ${CMAKE_SOURCE_DIR} --expect-failure "0xF9DDA40BC293A61E")

# Deliberately broken plugins: the driver must fail, naming the cause, for each.
set(BROKEN_CAUSE_unknown_native "unknown native 0x0123456789ABCDEF")
set(BROKEN_CAUSE_fault "the plugin faulted")
set(BROKEN_CAUSE_no_register "never registered")
foreach(broken unknown_native fault no_register)
    add_test_plugin(broken_${broken} tests/e2e/broken/${broken}.cpp)
    add_wine_test(e2e.broken_${broken} e2e
                  COMMAND zvk-sim --plugin $<TARGET_FILE:broken_${broken}> --frames 3
                          --workdir ${E2E_RUNS}/broken_${broken}
                          --expect-failure "${BROKEN_CAUSE_${broken}}")
endforeach()

# A probe plugin shows the driver's keys and clock arriving through a plugin's imports.
add_wine_test(e2e.probe_keys_clock e2e
              COMMAND zvk-sim --plugin $<TARGET_FILE:probe_keys_clock>
                      --scenario ${CMAKE_SOURCE_DIR}/tests/e2e/probe/keys_clock.json
                      --workdir ${E2E_RUNS}/probe_keys_clock
                      --trace ${E2E_WORK}/probe_keys_clock.trace.jsonl)

# The driver takes only a work folder of its own, and every relative path names a file from
# where it was started.
add_wine_test(e2e.work_folder e2e
              COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/work_folder_test.py
                      ${CMAKE_CURRENT_BINARY_DIR}/wine-run.sh $<TARGET_FILE:zvk-sim>
                      $<TARGET_FILE:ZVKgauge> ${E2E_WORK}/work_folder)

# The guarded read of game memory on its own: a library of the platform seam, loaded,
# copied, relocated and unloaded by a test that reads bad memory of every kind on a fiber.
add_library(guard_library SHARED tests/wine/guard_library.cpp)
set_target_properties(guard_library PROPERTIES PREFIX "")
target_link_libraries(guard_library PRIVATE win32_platform)
add_executable(guarded_read_test tests/wine/guarded_read_test.cpp sim/driver/import_patch.cpp)
target_include_directories(guarded_read_test PRIVATE ${CMAKE_SOURCE_DIR})
add_wine_test(wine.guarded_read wine
              COMMAND guarded_read_test $<TARGET_FILE:guard_library> ${E2E_WORK}/guarded_read)

# The plugin's verdict on images through the system's decoder: the tests' small files, every
# built-in and starter-kit image, and the damaged streams of the fuzz corpus.
add_executable(image_decode_test tests/wine/image_decode_test.cpp tests/png_samples.cpp)
target_include_directories(image_decode_test PRIVATE tests ${CMAKE_SOURCE_DIR})
target_link_libraries(image_decode_test PRIVATE win32_platform plugin_core)
add_wine_test(wine.image_decode wine COMMAND image_decode_test ${CMAKE_SOURCE_DIR})

# skin.ini's numbers and the history's read and written the same under a process locale with
# a decimal comma.
add_executable(comma_locale_test tests/wine/comma_locale_test.cpp src/gauge/skin_ini.cpp
                                 src/timing/times_csv.cpp)
target_include_directories(comma_locale_test PRIVATE src tests ${CMAKE_SOURCE_DIR})
target_link_options(comma_locale_test PRIVATE ${STATIC_RUNTIME})
add_test(NAME wine.comma_locale COMMAND comma_locale_test)
set_tests_properties(wine.comma_locale PROPERTIES FIXTURES_REQUIRED wine LABELS wine)

add_executable(ini_differential tests/e2e/ini_differential.cpp src/platform/ini.cpp)
target_include_directories(ini_differential PRIVATE src tests ${CMAKE_SOURCE_DIR})
add_wine_test(e2e.ini_differential e2e COMMAND ini_differential ${E2E_WORK}/ini)

include(cmake/preview.cmake)

# The commands the READMEs give to be copied, run as written from the repository root: the
# driver from this build, the renderer from the native one (make test builds it first).
add_wine_test(docs.readme_commands docs
              COMMAND ${Python3_EXECUTABLE} tests/readme/readme_commands.py sim/README.md
                      tools/preview/README.md
              WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# ---- The release -----------------------------------------------------------------------------

# The skin preview rides along in both checks where its libraries are installed (make plugin
# installs only what the plugin needs).
set(DIST_PREVIEW "")
set(REPRODUCIBLE_PREVIEW "")
if(ZVK_PREVIEW_BUILDS)
    set(DIST_PREVIEW --preview $<TARGET_FILE:zvk-preview>
                     --licences ${CMAKE_CURRENT_BINARY_DIR}/zvk-preview-licences.txt)
    set(REPRODUCIBLE_PREVIEW --preview)
endif()
# Builds the zip twice and checks what a player gets: the files, the plugin's imports and
# exports, the same bytes from the same commit.
add_test(NAME dist.package
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dist/check_dist.py
                 --asi $<TARGET_FILE:ZVKgauge> --work ${CMAKE_CURRENT_BINARY_DIR}/dist-check
                 ${DIST_PREVIEW} --objdump x86_64-w64-mingw32-objdump)
set_tests_properties(dist.package PROPERTIES LABELS dist)

# The proof that the release is reproducible: the commit cloned into two folders at
# different paths, the plugin and the preview built in each without a compiler cache, and
# the bytes compared (about 45 s a clone on two cores). It builds with every core, so it
# runs alone, never beside the Wine tests. Skipped when the source is no git checkout.
add_test(NAME dist.reproducible
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dist/reproducible.py
                 --source ${CMAKE_SOURCE_DIR} --work ${CMAKE_CURRENT_BINARY_DIR}/reproducible
                 ${REPRODUCIBLE_PREVIEW})
set_tests_properties(dist.reproducible PROPERTIES LABELS dist RUN_SERIAL TRUE TIMEOUT 1800
                                                  SKIP_RETURN_CODE 77)

# Not tests: `make bench` runs them under Wine. What a guarded read of game memory costs
# against a plain load, through the platform seam that chose the fault table.
add_executable(guarded_read_bench tests/bench/guarded_read_bench.cpp)
target_link_libraries(guarded_read_bench PRIVATE win32_platform)
# What the built-in images cost in video memory as shipped, and the plugin's judgement of an
# image (the check and the whole decode) under Wine: the bench carries the plugin's resources.
add_executable(image_bench tests/bench/image_bench.cpp resources/ZVKgauge.rc)
target_include_directories(image_bench PRIVATE resources ${CMAKE_SOURCE_DIR})
target_link_libraries(image_bench PRIVATE win32_platform plugin_core)
# The frame bench through the real platform seam: the plugin's code with a bare host of the
# bench's own (no import library), the game planted in the bench's own image.
add_executable(frame_wine_bench tests/bench/bare_host.cpp tests/bench/bench_game_win32.cpp
                                tests/bench/bench_pool_code.S tests/bench/frame_bench.cpp)
target_include_directories(frame_wine_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(frame_wine_bench PRIVATE win32_platform plugin_core)
