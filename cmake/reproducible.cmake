# What a player downloads is the same bytes for the same commit, wherever it was built: the
# plugin, its symbols and the skin preview. Included by windows.cmake once the targets exist.

# No clock: the PE header's time stamp stays 0 (the plugin's link and objcopy steps say so
# in windows.cmake). Without the preview's packages zvk-preview is only a step that names
# them (preview.cmake), with nothing to compile or link.
if(ZVK_PREVIEW_BUILDS)
    target_link_options(zvk-preview PRIVATE -Wl,--no-insert-timestamp)
endif()

# No checkout path: __FILE__ and the debug information name /ZVKgauge/... and
# /ZVKgauge-build/... from any folder. GCC tries the map given last first, so the build
# folder, which may lie inside the source folder, comes second.
set(REPRODUCIBLE_PATHS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/ZVKgauge
                       -ffile-prefix-map=${CMAKE_BINARY_DIR}=/ZVKgauge-build)
set(REPRODUCIBLE_TARGETS ZVKgauge)
if(ZVK_PREVIEW_BUILDS)
    list(APPEND REPRODUCIBLE_TARGETS zvk-preview preview_render preview_gauge preview_plugin
                preview_world)
endif()
foreach(target ${REPRODUCIBLE_TARGETS})
    if(TARGET ${target})
        target_compile_options(${target} PRIVATE
                               $<$<COMPILE_LANGUAGE:CXX,ASM>:${REPRODUCIBLE_PATHS}>)
    endif()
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
