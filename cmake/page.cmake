# The served asset tree: index.html and news.html assembled from web/, the four avatars, all
# compiled into the `vezizov_assets` library (host/assets/asset_tree.h).

set(WEB ${CMAKE_SOURCE_DIR}/web)
set(ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${ASSET_DIR} ${CMAKE_BINARY_DIR}/generated)

# Page sources by subsystem; CONFIGURE_DEPENDS re-runs the glob when files come or go.
file(GLOB page_styles CONFIGURE_DEPENDS ${WEB}/*/*.css)
file(GLOB page_scripts CONFIGURE_DEPENDS ${WEB}/*/*.js)
list(FILTER page_styles EXCLUDE REGEX "/web/channel/")
list(FILTER page_scripts EXCLUDE REGEX "/web/channel/")
# The shell's styles come first so that every subsystem can build on them.
set(shell_styles ${page_styles})
list(FILTER shell_styles INCLUDE REGEX "/web/shell/")
list(FILTER page_styles EXCLUDE REGEX "/web/shell/")
set(page_styles ${shell_styles} ${page_styles})
set(page_scripts ${WEB}/settings.js ${page_scripts} ${WEB}/start.js)
file(GLOB channel_styles CONFIGURE_DEPENDS ${WEB}/channel/*.css)
file(GLOB channel_scripts CONFIGURE_DEPENDS ${WEB}/channel/*.js)

function(page_document name template styles scripts)
  set(manifest ${CMAKE_BINARY_DIR}/page/${name}.manifest.cmake)
  set(content "set(TEMPLATE \"${template}\")\nset(OUT \"${ASSET_DIR}/${name}\")\n")
  string(APPEND content "set(STYLES \"${styles}\")\nset(SCRIPTS \"${scripts}\")\n")
  if(ARGC GREATER 4)
    string(APPEND content "set(IDENTITY \"${ARGV4}\")\n")
  endif()
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${content}" @ONLY)
  set(identity_dep "")
  if(ARGC GREATER 4 AND EXISTS "${ARGV4}")
    set(identity_dep "${ARGV4}")
  endif()
  add_custom_command(
    OUTPUT ${ASSET_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${CMAKE_SOURCE_DIR}/cmake/assemble_page.cmake
    DEPENDS ${template} ${styles} ${scripts} ${identity_dep} ${manifest}
            ${CMAKE_SOURCE_DIR}/cmake/assemble_page.cmake
    COMMENT "Assembling ${name}"
    VERBATIM)
endfunction()

page_document(index.html ${WEB}/index.html "${page_styles}" "${page_scripts}" "${VEZIZOV_APK_IDENTITY}")
page_document(news.html ${WEB}/channel/news.html "${channel_styles}" "${channel_scripts}")

set(asset_files ${ASSET_DIR}/index.html ${ASSET_DIR}/news.html)
foreach(bot gemini claude gpt grok)
  list(APPEND asset_files ${WEB}/avatars/${bot}.png)
endforeach()

add_executable(embed_assets tools/embed_assets.cpp)
target_link_libraries(embed_assets PRIVATE vezizov_options)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/assets.cpp
  COMMAND embed_assets ${CMAKE_BINARY_DIR}/generated/assets.cpp ${asset_files}
  DEPENDS embed_assets ${asset_files}
  COMMENT "Embedding the asset tree"
  VERBATIM)

add_library(vezizov_assets STATIC ${CMAKE_BINARY_DIR}/generated/assets.cpp)
target_include_directories(vezizov_assets PUBLIC ${CMAKE_SOURCE_DIR}/host)
