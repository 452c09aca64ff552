# Stages assets/ into the build tree: data files are copied, SVG drawings are
# rasterised to PNG and sound recipes are synthesised to WAV.
file(GLOB_RECURSE ASSET_DATA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/assets/scenes/*.json
     ${CMAKE_SOURCE_DIR}/assets/templates/*.json
     ${CMAKE_SOURCE_DIR}/assets/content/*
     ${CMAKE_SOURCE_DIR}/assets/translations/*
     ${CMAKE_SOURCE_DIR}/assets/input/*
     ${CMAKE_SOURCE_DIR}/assets/animations/*
     ${CMAKE_SOURCE_DIR}/assets/config/*)
set(ASSET_OUTPUTS)
foreach(src ${ASSET_DATA})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  set(dst ${CLAIMDESK_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
                     DEPENDS ${src} VERBATIM)
  list(APPEND ASSET_OUTPUTS ${dst})
endforeach()

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
foreach(src ${ART_SOURCES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${src})
  string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
  set(dst ${CLAIMDESK_ASSET_DIR}/sprites/${rel})
  get_filename_component(dst_dir ${dst} DIRECTORY)
  add_custom_command(OUTPUT ${dst}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${dst_dir}
                     COMMAND ${RSVG_CONVERT} --format=png --output=${dst} ${src}
                     DEPENDS ${src} VERBATIM)
  list(APPEND ASSET_OUTPUTS ${dst})
endforeach()

add_custom_target(assets ALL DEPENDS ${ASSET_OUTPUTS})
