# What a player downloads is the same bytes for the same commit, wherever it was built: the
# plugin, its symbols and the skin preview. Included by windows.cmake once the targets exist.
# No clock: every program links without a time stamp (windows.cmake), and the plugin's
# objcopy steps keep it.

# No checkout path: __FILE__ and the debug information name /ZVKgauge/... and
# /ZVKgauge-build/... from any folder. GCC tries the map given last first, so the build
# folder, which may lie inside the source folder, comes second.
set(REPRODUCIBLE_PATHS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/ZVKgauge
                       -ffile-prefix-map=${CMAKE_BINARY_DIR}=/ZVKgauge-build)
set(REPRODUCIBLE_TARGETS ZVKgauge plugin_core win32_platform)
if(ZVK_PREVIEW_BUILDS)
    list(APPEND REPRODUCIBLE_TARGETS zvk-preview preview_render preview_gauge sim_world)
endif()
foreach(target ${REPRODUCIBLE_TARGETS})
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX,ASM>:${REPRODUCIBLE_PATHS}>)
endforeach()

# The proof: the commit cloned into two folders at different paths, the plugin and the
# preview built in each without a compiler cache, and the bytes compared (about 45 s a
# clone on two cores). It builds with every core, so it runs alone, never beside the Wine
# tests. Skipped when the source is no git checkout.
set(REPRODUCIBLE_PREVIEW "")
if(ZVK_PREVIEW_BUILDS)
    set(REPRODUCIBLE_PREVIEW --preview)
endif()
add_test(NAME dist.reproducible
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/dist/reproducible.py
                 --source ${CMAKE_SOURCE_DIR} --work ${CMAKE_CURRENT_BINARY_DIR}/reproducible
                 ${REPRODUCIBLE_PREVIEW})
set_tests_properties(dist.reproducible PROPERTIES LABELS dist RUN_SERIAL TRUE TIMEOUT 1800
                                                  SKIP_RETURN_CODE 77)
