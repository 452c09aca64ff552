# Synthesises every sound recipe assets/audio/<name>.json into ${CLAIMDESK_ASSET_DIR}/audio/<name>.wav
# with the sfxgen tool, at build time; target `audio_assets` builds them all.
file(GLOB AUDIO_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/*.json)
set(AUDIO_OUTPUTS)
foreach(src ${AUDIO_RECIPES})
  get_filename_component(name ${src} NAME_WE)
  set(dst ${CLAIMDESK_ASSET_DIR}/audio/${name}.wav)
  add_custom_command(OUTPUT ${dst}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CLAIMDESK_ASSET_DIR}/audio
                     COMMAND $<TARGET_FILE:sfxgen> ${src} ${dst}
                     DEPENDS ${src} sfxgen
                     COMMENT "Synthesising audio/${name}.wav" VERBATIM)
  list(APPEND AUDIO_OUTPUTS ${dst})
endforeach()
add_custom_target(audio_assets ALL DEPENDS ${AUDIO_OUTPUTS})

# The synthesiser's tests link its library and check the built clips; tests are added after this
# file is read, so the wiring waits for the end of the top-level directory.
function(claimdesk_wire_audio_tests)
  if(TARGET devtools_tests)
    target_link_libraries(devtools_tests PRIVATE sfxgen_core)
    target_compile_definitions(devtools_tests PRIVATE SFXGEN_PATH="$<TARGET_FILE:sfxgen>")
    add_dependencies(devtools_tests audio_assets sfxgen)
  endif()
  if(TARGET engine_tests)
    add_dependencies(engine_tests audio_assets)  # the audio tests load the staged clips too
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL claimdesk_wire_audio_tests)
