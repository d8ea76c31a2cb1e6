# The served asset tree: index.html, news.html and preview.html assembled from web/, each with the
# Content-Security-Policy the host sends with it, and the four avatars, all compiled into the
# `vezizov_assets` library (host/assets/asset_tree.h).

set(WEB ${CMAKE_SOURCE_DIR}/web)
set(ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${ASSET_DIR} ${CMAKE_BINARY_DIR}/generated)

# The one place that orders the page's pieces. Each subsystem folder of web/ owns its markup
# fragments, stylesheets and modules; the fragments go into the body in document order, the
# stylesheets into the one <style> in cascade order (later rules win over earlier ones of the
# same weight).
set(page_markup
  shell/sprite.html home/home.html chat-screen/chat.html voice/call.html home/contact-sheet.html
  phone/device-box.html google/setup.html google/sign-in.html)
# Insets: fragments of one subsystem that sit inside another's screen, each where that screen's
# fragment has the marker <!--@folder/file.html@-->.
set(page_insets
  render/preview.html models/picker.html composer/composer.html composer/emoji-button.html
  composer/clip-button.html backup/storage.html)
set(page_styles
  voice/call.css chat/screen.css composer/composer.css shell/dialogs.css google/setup.css
  phone/device-box.css home/screen.css shell/layout.css chat/key-card.css community/community.css
  shell/sheets.css
  models/picker.css render/preview.css shell/theme.css
  chat/chat.css home/home.css render/render.css render/marks.css render/bubble-menu.css
  store/store.css backup/backup.css)
list(TRANSFORM page_markup PREPEND ${WEB}/)
list(TRANSFORM page_insets PREPEND ${WEB}/)
set(channel_styles channel/channel.css)
list(TRANSFORM page_styles PREPEND ${WEB}/)
list(TRANSFORM channel_styles PREPEND ${WEB}/)

# A build may point the page's AI services elsewhere, such as the page tests' stand-ins on
# loopback: VEZIZOV_AI_<SERVICE>_ORIGIN, when not empty, replaces that service's setting in the
# scripts and in the policies alike.
set(ai_overrides "")
foreach(pair GEMINI=geminiApi ANTHROPIC=anthropicApi OPENAI=openaiApi XAI=xaiApi)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 id)
  list(GET pair 1 name)
  set(VEZIZOV_AI_${id}_ORIGIN "" CACHE STRING "Scheme and host replacing the page's ${name} (empty: its own)")
  if(NOT VEZIZOV_AI_${id}_ORIGIN STREQUAL "")
    if(NOT VEZIZOV_AI_${id}_ORIGIN MATCHES "^https?://[^/?#\"'\\\\ |]+$")
      message(FATAL_ERROR "VEZIZOV_AI_${id}_ORIGIN must be a scheme and host such as https://host[:port], "
                          "got '${VEZIZOV_AI_${id}_ORIGIN}'")
    endif()
    list(APPEND ai_overrides "${name}=${VEZIZOV_AI_${id}_ORIGIN}")
  endif()
endforeach()
list(JOIN ai_overrides "|" ai_override_arg)

# The page's modules, bundled from web/main.js by esbuild into one script; the glob only tells
# the build when to bundle again (the imports decide what goes in and in which order).
find_program(ESBUILD esbuild REQUIRED)
# The page's libraries (Markdown, formulas, code colouring) come from the npm registry at the
# versions package-lock.json pins; `npm ci` puts them into node_modules/, whose own lock file
# changes with every install, so the bundle follows it.
set(page_libraries ${CMAKE_SOURCE_DIR}/node_modules/.package-lock.json)
if(NOT EXISTS ${page_libraries})
  message(FATAL_ERROR "The page's libraries are not installed: run `npm ci --omit=dev` in "
                      "${CMAKE_SOURCE_DIR} (scripts/setup-and-run.sh does)")
endif()
file(GLOB_RECURSE page_modules CONFIGURE_DEPENDS ${WEB}/*.js)
list(FILTER page_modules EXCLUDE REGEX "/web/(channel|preview)/")
# The channel page's own bundle, from web/channel/main.js: it shares the settings and the news
# outlets' table with the main page.
file(GLOB channel_modules CONFIGURE_DEPENDS ${WEB}/channel/*.js)
list(APPEND channel_modules ${WEB}/settings.js ${WEB}/isolate.js ${WEB}/publish.js ${WEB}/news/sources.js)
# Every markup fragment of both documents, for the bundles' id check: an element is looked up by
# id only by the modules of the folder whose fragment defines it.
set(page_fragments ${page_markup} ${page_insets} ${WEB}/channel/news.html)
list(JOIN page_fragments "|" page_fragment_arg)
set(channel_bundle ${CMAKE_BINARY_DIR}/page/news.js)
add_custom_command(
  OUTPUT ${channel_bundle} ${CMAKE_BINARY_DIR}/page/news.meta.json
  COMMAND ${CMAKE_COMMAND} -DESBUILD=${ESBUILD} -DENTRY=${WEB}/channel/main.js -DOUT=${channel_bundle}
          -DMETAFILE=${CMAKE_BINARY_DIR}/page/news.meta.json -DWEB=${WEB}
          -DFRAGMENTS=${page_fragment_arg} "-DOVERRIDES=${ai_override_arg}"
          -P ${CMAKE_SOURCE_DIR}/cmake/bundle_page.cmake
  DEPENDS ${channel_modules} ${page_fragments} ${CMAKE_SOURCE_DIR}/cmake/bundle_page.cmake
          ${CMAKE_SOURCE_DIR}/cmake/check_page_layers.cmake
          ${CMAKE_SOURCE_DIR}/cmake/check_page_ids.cmake
  COMMENT "Bundling the channel page's modules"
  VERBATIM)
set(page_bundle ${CMAKE_BINARY_DIR}/page/index.js)
set(dex_stub ${CMAKE_SOURCE_DIR}/tools/dex/classes.dex.b64)
add_custom_command(
  OUTPUT ${page_bundle} ${CMAKE_BINARY_DIR}/page/index.meta.json
  COMMAND ${CMAKE_COMMAND} -DESBUILD=${ESBUILD} -DENTRY=${WEB}/main.js -DOUT=${page_bundle}
          -DMETAFILE=${CMAKE_BINARY_DIR}/page/index.meta.json -DWEB=${WEB}
          -DFRAGMENTS=${page_fragment_arg} -DDEX=${dex_stub} "-DOVERRIDES=${ai_override_arg}"
          -P ${CMAKE_SOURCE_DIR}/cmake/bundle_page.cmake
  DEPENDS ${page_modules} ${dex_stub} ${page_libraries} ${page_fragments}
          ${CMAKE_SOURCE_DIR}/cmake/bundle_page.cmake
          ${CMAKE_SOURCE_DIR}/cmake/check_page_layers.cmake
          ${CMAKE_SOURCE_DIR}/cmake/check_page_ids.cmake
  COMMENT "Bundling the page's modules"
  VERBATIM)

function(page_document name template markup insets styles scripts)
  set(manifest ${CMAKE_BINARY_DIR}/page/${name}.manifest.cmake)
  set(content "set(TEMPLATE \"${template}\")\nset(OUT \"${ASSET_DIR}/${name}\")\n")
  string(APPEND content "set(MARKUP \"${markup}\")\nset(INSETS \"${insets}\")\n")
  string(APPEND content "set(WEB \"${WEB}\")\nset(STYLES \"${styles}\")\n")
  string(APPEND content "set(SCRIPTS \"${scripts}\")\n")
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${content}" @ONLY)
  add_custom_command(
    OUTPUT ${ASSET_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${CMAKE_SOURCE_DIR}/cmake/assemble_page.cmake
    DEPENDS ${template} ${markup} ${insets} ${styles} ${scripts} ${manifest}
            ${CMAKE_SOURCE_DIR}/cmake/assemble_page.cmake
            ${CMAKE_SOURCE_DIR}/cmake/write_if_changed.cmake
    COMMENT "Assembling ${name}"
    VERBATIM)
endfunction()

# The policy of a served document, made from its template and the settings after the document
# is assembled (cmake/page_policy.cmake); the host sends it as the document's
# Content-Security-Policy header.
function(page_policy name template)
  set(policy ${CMAKE_BINARY_DIR}/page/${name}.policy)
  add_custom_command(
    OUTPUT ${policy}
    COMMAND ${CMAKE_COMMAND} -DDOCUMENT=${ASSET_DIR}/${name} -DPOLICY=${template}
            -DSETTINGS=${WEB}/settings.js "-DOVERRIDES=${ai_override_arg}" -DOUT=${policy}
            -P ${CMAKE_SOURCE_DIR}/cmake/page_policy.cmake
    DEPENDS ${ASSET_DIR}/${name} ${template} ${WEB}/settings.js
            ${CMAKE_SOURCE_DIR}/cmake/page_policy.cmake
            ${CMAKE_SOURCE_DIR}/cmake/write_if_changed.cmake
    COMMENT "Writing the content policy of ${name}"
    VERBATIM)
endfunction()

page_document(index.html ${WEB}/index.html "${page_markup}" "${page_insets}" "${page_styles}"
              "${page_bundle}")
page_document(news.html ${WEB}/channel/news.html "" "" "${channel_styles}" "${channel_bundle}")
page_document(preview.html ${WEB}/preview/page.html "" "" "" "${WEB}/preview/page.js")
page_policy(index.html ${WEB}/index.policy)
page_policy(news.html ${WEB}/channel/news.policy)
page_policy(preview.html ${WEB}/preview/page.policy)

# The big documents are stored gzip-compressed (the static handler sends that copy to clients
# that accept it and inflates it once for those that do not); -n keeps names and times out of the
# copy, so a build is reproducible. The preview's document is small; the avatars are PNG,
# compressed already.
find_program(GZIP gzip REQUIRED)
set(asset_files ${ASSET_DIR}/index.html ${ASSET_DIR}/news.html ${ASSET_DIR}/preview.html)
set(asset_args)
foreach(document index.html news.html preview.html)
  list(APPEND asset_args ${ASSET_DIR}/${document} --policy ${CMAKE_BINARY_DIR}/page/${document}.policy)
  list(APPEND asset_policies ${CMAKE_BINARY_DIR}/page/${document}.policy)
  if(NOT document STREQUAL "preview.html")
    add_custom_command(
      OUTPUT ${ASSET_DIR}/${document}.gz
      COMMAND ${GZIP} -9 -n -k -f ${ASSET_DIR}/${document}
      DEPENDS ${ASSET_DIR}/${document}
      COMMENT "Compressing ${document}"
      VERBATIM)
    list(APPEND asset_args --gzip ${ASSET_DIR}/${document}.gz)
    list(APPEND asset_files ${ASSET_DIR}/${document}.gz)
  endif()
endforeach()
foreach(bot gemini claude gpt grok)
  list(APPEND asset_files ${WEB}/avatars/${bot}.png)
  list(APPEND asset_args ${WEB}/avatars/${bot}.png)
endforeach()

# The generator runs on the build machine; a cross build compiles it with the machine's own
# compiler.
if(CMAKE_CROSSCOMPILING)
  find_program(VEZIZOV_BUILD_MACHINE_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(embed_assets ${CMAKE_BINARY_DIR}/build-machine/embed_assets)
  add_custom_command(
    OUTPUT ${embed_assets}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/build-machine
    COMMAND ${VEZIZOV_BUILD_MACHINE_CXX} -std=c++20 -O2 -Wall -Wextra -o ${embed_assets}
            ${CMAKE_SOURCE_DIR}/tools/embed_assets.cpp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/embed_assets.cpp
    COMMENT "Building embed_assets for the build machine"
    VERBATIM)
else()
  add_executable(embed_assets tools/embed_assets.cpp)
  target_link_libraries(embed_assets PRIVATE vezizov_options)
  set(embed_assets embed_assets)
endif()

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/assets.cpp
  COMMAND ${embed_assets} ${CMAKE_BINARY_DIR}/generated/assets.cpp ${asset_args}
  DEPENDS ${embed_assets} ${asset_files} ${asset_policies}
  COMMENT "Embedding the asset tree"
  VERBATIM)

# zlib inflates the compressed documents; its static library is linked in, so the executable needs
# nothing more at run time (Linux: zlib1g-dev; Windows: libz-mingw-w64-dev).
find_library(VEZIZOV_ZLIB_STATIC NAMES libz.a REQUIRED)
find_path(VEZIZOV_ZLIB_INCLUDE zlib.h REQUIRED)
add_library(vezizov_zlib STATIC IMPORTED)
set_target_properties(vezizov_zlib PROPERTIES IMPORTED_LOCATION ${VEZIZOV_ZLIB_STATIC}
                                              INTERFACE_INCLUDE_DIRECTORIES ${VEZIZOV_ZLIB_INCLUDE})

add_library(vezizov_assets STATIC ${CMAKE_BINARY_DIR}/generated/assets.cpp
                                  ${CMAKE_SOURCE_DIR}/host/assets/plain_bytes.cpp)
target_include_directories(vezizov_assets PUBLIC ${CMAKE_SOURCE_DIR}/host)
target_link_libraries(vezizov_assets PRIVATE vezizov_zlib vezizov_options)

# The loop check itself: it must refuse a metafile whose folders import each other in a loop and
# one whose files inside a folder do, naming the loop, and pass one whose folders are layered.
if(VEZIZOV_BUILD_TESTS)
  foreach(fixture loop file-loop layered)
    add_test(NAME page_layers_${fixture}
             COMMAND ${CMAKE_COMMAND}
                     -DMETAFILE=${CMAKE_SOURCE_DIR}/tests/page/layers/${fixture}.meta.json
                     -P ${CMAKE_SOURCE_DIR}/cmake/check_page_layers.cmake)
  endforeach()
  set_tests_properties(page_layers_loop PROPERTIES
    PASS_REGULAR_EXPRESSION "page folders import each other in a loop: chat -> render -> chat")
  set_tests_properties(page_layers_file-loop PROPERTIES
    PASS_REGULAR_EXPRESSION "page files import each other in a loop: chat/(card|open)\\.js -> chat/(card|open)\\.js")
endif()

# The id check itself, on a small web/ tree (tests/page/ids/): it must pass modules that look up
# only their own folder's elements (and lookalikes: a comment, a colour, ids made at run time, the
# same id in another document's fragment) and refuse one that reaches another folder's elements in
# each of the three forms, naming every reach.
if(VEZIZOV_BUILD_TESTS)
  set(ids_fixture ${CMAKE_SOURCE_DIR}/tests/page/ids)
  foreach(fixture owned reach)
    add_test(NAME page_ids_${fixture}
             COMMAND ${CMAKE_COMMAND} -DMETAFILE=${ids_fixture}/${fixture}.meta.json
                     -DWEB=${ids_fixture}/web
                     "-DFRAGMENTS=${ids_fixture}/web/screen/screen.html|${ids_fixture}/web/channel/news.html"
                     -P ${CMAKE_SOURCE_DIR}/cmake/check_page_ids.cmake)
  endforeach()
  # One reach a line; CMake may also wrap a line at a space.
  string(JOIN " " reaches
    "render/reach.js looks up #msgs, an element of screen/"
    "render/reach.js looks up #back, an element of screen/, channel/"
    "render/reach.js looks up #chat, an element of screen/")
  string(REPLACE " " "[ \n]+" reaches "${reaches}")
  set_tests_properties(page_ids_reach PROPERTIES PASS_REGULAR_EXPRESSION "${reaches}")
endif()
