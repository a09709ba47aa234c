# zvk-preview, the frame renderer (tools/preview): its library, the program, and its tests,
# in the native build and, for skin authors on Windows, in the Windows build.

set(PREVIEW_DIR ${CMAKE_SOURCE_DIR}/tools/preview)

# The stand-in faces travel inside the program; their Debian packages bring them and
# their licence (scripts/setup.sh preview). Cache variables, so a test can configure a
# machine without them (tests/dist/plugin_alone.sh).
set(ZVK_FONT_SANS /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    CACHE FILEPATH "The skin preview's stand-in for the game's fonts 0 and 4")
set(ZVK_FONT_SCRIPT /usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf
    CACHE FILEPATH "The skin preview's stand-in for the game's font 1")
set(ZVK_PREVIEW_BUILDS FALSE) # whether the renderer's libraries and fonts are there
set(PREVIEW_MISSING "")
foreach(need ${ZVK_FONT_SANS} ${ZVK_FONT_SCRIPT} /usr/include/stb/stb_truetype.h
             /usr/include/nlohmann/json.hpp)
    if(NOT EXISTS ${need})
        list(APPEND PREVIEW_MISSING ${need})
    endif()
endforeach()
if(PREVIEW_MISSING)
    # The plugin builds without the renderer (make plugin installs no fonts); whatever
    # builds everything stops here, naming what to install.
    string(REPLACE ";" " " PREVIEW_MISSING "${PREVIEW_MISSING}")
    add_custom_target(zvk-preview ALL
        COMMAND ${CMAKE_COMMAND} -E echo "zvk-preview: missing ${PREVIEW_MISSING}: run scripts/setup.sh base preview (libstb-dev fonts-liberation2 fonts-dancingscript)"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
    return()
endif()

# The renderer: trace in, picture out. Knows the world's draw records, nothing of the plugin.
add_library(preview_render STATIC
    ${PREVIEW_DIR}/backdrop.cpp ${PREVIEW_DIR}/canvas.cpp ${PREVIEW_DIR}/compare.cpp
    ${PREVIEW_DIR}/file_stamp.cpp ${PREVIEW_DIR}/fonts.cpp ${PREVIEW_DIR}/image.cpp
    ${PREVIEW_DIR}/measure.cpp
    ${PREVIEW_DIR}/render.cpp ${PREVIEW_DIR}/sheet.cpp ${PREVIEW_DIR}/stb_impl.cpp
    ${PREVIEW_DIR}/text_layer.cpp ${PREVIEW_DIR}/texture_layer.cpp ${PREVIEW_DIR}/trace_read.cpp)
target_include_directories(preview_render PUBLIC ${PREVIEW_DIR} ${CMAKE_SOURCE_DIR})
target_include_directories(preview_render SYSTEM PUBLIC ${SYSTEM_HEADERS})
set_source_files_properties(${PREVIEW_DIR}/fonts.cpp PROPERTIES
    COMPILE_DEFINITIONS "ZVK_FONT_SANS=\"${ZVK_FONT_SANS}\";ZVK_FONT_SCRIPT=\"${ZVK_FONT_SCRIPT}\""
    OBJECT_DEPENDS "${ZVK_FONT_SANS};${ZVK_FONT_SCRIPT}")
set_source_files_properties(${PREVIEW_DIR}/stb_impl.cpp PROPERTIES COMPILE_OPTIONS -w)

# The licences of what the program carries, to ship beside it.
set(PREVIEW_LICENCES ${CMAKE_CURRENT_BINARY_DIR}/zvk-preview-licences.txt)
file(WRITE ${PREVIEW_LICENCES}
     "zvk-preview carries these fonts and this library inside it; their licences follow.")
foreach(carried "fonts-liberation2:Liberation Sans (the stand-in for the game's font 0 and 4)"
                "fonts-dancingscript:Dancing Script (the stand-in for the game's font 1)"
                "nlohmann-json3-dev:JSON for Modern C++ (reading traces)")
    string(REGEX MATCH "^([^:]+):(.*)$" carried "${carried}")
    file(READ /usr/share/doc/${CMAKE_MATCH_1}/copyright text)
    file(APPEND ${PREVIEW_LICENCES} "\n\n${CMAKE_MATCH_2}:\n\n${text}")
endforeach()

# The program runs the plugin's own frame update for the Custom skin, in the simulated world
# linked in (zvk_sim), not imported from the stand-in host's DLL; the plugin's code carries
# no library entry, so nothing of it starts with the program.
set(ZVK_PREVIEW_BUILDS TRUE)
# The gauge's pictures by the plugin's own code, and the watch on a skin folder.
add_library(preview_gauge STATIC ${PREVIEW_DIR}/plugin_frames.cpp
                                 ${PREVIEW_DIR}/gauge_pictures.cpp ${PREVIEW_DIR}/skin_watch.cpp)
target_link_libraries(preview_gauge PUBLIC preview_render zvk_sim)
add_executable(zvk-preview ${PREVIEW_DIR}/main.cpp)
target_link_libraries(zvk-preview PRIVATE preview_gauge)
if(WIN32)
    # The plugin's code is compiled with its symbols, for the plugin's file of them; a skin
    # author's program carries none.
    target_link_options(zvk-preview PRIVATE -Wl,--strip-debug)
endif()

# ---- Tests ---------------------------------------------------------------------------------

set(PREVIEW_OUT ${CMAKE_CURRENT_BINARY_DIR}/preview)
file(MAKE_DIRECTORY ${PREVIEW_OUT})
set(PREVIEW_GOLDEN ${PREVIEW_DIR}/tests/golden)
if(WIN32)
    set(PREVIEW_FIXTURE FIXTURES_REQUIRED wine)
endif()

# The golden Vantor frame at 1920x1080: the renderer against its recorded picture. After a
# change to the art or to the renderer that is meant, `make preview-golden` records it anew.
add_test(NAME preview.golden_vantor
         COMMAND zvk-preview --trace ${PREVIEW_GOLDEN}/vantor_frame.jsonl
                 --root ${CMAKE_SOURCE_DIR} --expect ${PREVIEW_GOLDEN}/vantor_1920x1080.png
                 --diff ${PREVIEW_OUT}/vantor_golden_diff.png
                 --out ${PREVIEW_OUT}/vantor_golden_fresh.png)
# A skin author's one command, on the starter kit; and a folder that is not there.
add_test(NAME preview.custom_kit
         COMMAND zvk-preview --custom ${CMAKE_SOURCE_DIR}/docs/custom-skin
                 --out ${PREVIEW_OUT}/custom_kit.png)
set_tests_properties(preview.custom_kit PROPERTIES
                     PASS_REGULAR_EXPRESSION "custom_needle.png: loaded.*wrote .*custom_kit.png")
# The same at another size and place, with the mileage counter on: every text in its hole.
add_test(NAME preview.custom_kit_scaled
         COMMAND zvk-preview --custom ${CMAKE_SOURCE_DIR}/docs/custom-skin --scale 0.5
                 --pos 0.5,0.6 --mileage 12.4 --rpm 0.5 --speed 90 --gear 4 --measure
                 --out ${PREVIEW_OUT}/custom_kit_scaled.png)
set_tests_properties(preview.custom_kit_scaled PROPERTIES
                     PASS_REGULAR_EXPRESSION "\"12.4 km\": ink x [0-9.]+ y [0-9.]+ px, 100% shows. in the 768x768 art x 2[0-9][0-9]\\.\\.[0-9]+ y 6[0-9][0-9]")
# The kit's second skin, a folder skin: its skin.ini read whole, every line taken.
add_test(NAME preview.custom_kit_rally
         COMMAND zvk-preview --custom ${CMAKE_SOURCE_DIR}/docs/custom-skin/Rally
                 --out ${PREVIEW_OUT}/custom_kit_rally.png)
set_tests_properties(preview.custom_kit_rally PROPERTIES
                     PASS_REGULAR_EXPRESSION "custom_needle.png: loaded.*skin.ini: read\n.*wrote ")
add_test(NAME preview.custom_missing_folder
         COMMAND zvk-preview --custom ${PREVIEW_OUT}/no-such-folder --out ${PREVIEW_OUT}/none.png)
set_tests_properties(preview.custom_missing_folder PROPERTIES
                     PASS_REGULAR_EXPRESSION "no-such-folder\" is no folder")
# A skin author's loop: --watch draws the picture again after each save of a skin file, and
# --watch-limit ends it.
if(WIN32)
    set(PREVIEW_WATCH_WINE --wine ${CMAKE_CURRENT_BINARY_DIR}/wine-run.sh)
endif()
add_test(NAME preview.watch
         COMMAND ${Python3_EXECUTABLE} ${PREVIEW_DIR}/tests/watch_test.py
                 $<TARGET_FILE:zvk-preview> ${CMAKE_SOURCE_DIR}/docs/custom-skin
                 ${PREVIEW_OUT}/watch ${PREVIEW_WATCH_WINE})
set_tests_properties(preview.golden_vantor preview.custom_kit preview.custom_kit_scaled
                     preview.custom_kit_rally
                     preview.custom_missing_folder preview.watch
                     PROPERTIES LABELS preview ${PREVIEW_FIXTURE})

if(NOT WIN32)
    file(GLOB PREVIEW_UNIT_TESTS CONFIGURE_DEPENDS ${PREVIEW_DIR}/tests/*_test.cpp)
    # The placement test runs the plugin's own frame update, as the Custom skin mode does.
    add_executable(preview_tests ${PREVIEW_UNIT_TESTS})
    target_link_libraries(preview_tests PRIVATE preview_gauge GTest::gtest_main)
    gtest_discover_tests(preview_tests PROPERTIES LABELS preview)

    # Not a test: `make bench` runs it. What a --watch redraw costs after a save.
    add_executable(preview_frame_bench ${CMAKE_SOURCE_DIR}/tests/bench/preview_frame_bench.cpp)
    target_link_libraries(preview_frame_bench PRIVATE preview_gauge)
endif()
