# Script mode (cmake -P): bundles the page's ES modules into one strict-mode script with esbuild,
# checks that the folders' imports form no loop and that no module looks up another folder's
# elements by id (check_page_ids.cmake; FRAGMENTS lists every markup fragment, joined by "|").
#
#   cmake -DESBUILD=<esbuild> -DENTRY=<web/main.js> -DOUT=<bundle.js> -DMETAFILE=<meta.json>
#         -DWEB=<web/> -DFRAGMENTS=<fragment>|... [-DDEX=<DEX stub in base64>]
#         [-DOVERRIDES=<setting>=<address>|...] -P bundle_page.cmake
#
# OVERRIDES become the build-time record SETTINGS_OVERRIDES, which web/settings.js lays over its
# own values (cmake/page.cmake checks that each address is a plain scheme and host).
#
# The DEX stub of the package builder becomes the build-time constant APK_DEX (its base64 text,
# or "" when no file is given). No signing key goes into the page: the page makes its own.

cmake_minimum_required(VERSION 3.25)

set(dex "")
if(DEFINED DEX AND NOT DEX STREQUAL "")
  file(READ "${DEX}" dex)
  string(STRIP "${dex}" dex)
  # Base64 only, so the text is safe inside a JavaScript string literal.
  if(NOT dex MATCHES "^[A-Za-z0-9+/=]+$")
    message(FATAL_ERROR "${DEX} is not base64 text")
  endif()
endif()

set(overrides "{")
if(DEFINED OVERRIDES AND NOT OVERRIDES STREQUAL "")
  string(REPLACE "|" ";" override_list "${OVERRIDES}")
  set(separator "")
  foreach(override IN LISTS override_list)
    string(REGEX MATCH "^([A-Za-z]+)=(.+)$" matched "${override}")
    string(APPEND overrides "${separator}\"${CMAKE_MATCH_1}\":\"${CMAKE_MATCH_2}\"")
    set(separator ",")
  endforeach()
endif()
string(APPEND overrides "}")

# Minified: the libraries the page bundles would otherwise take half again the host's size.
# Their licence comments are kept at the end of the script.
execute_process(
  COMMAND "${ESBUILD}" "${ENTRY}" --bundle --format=iife --charset=utf8 --log-level=warning
          --minify --legal-comments=eof
          "--banner:js=\"use strict\";" "--define:APK_DEX=\"${dex}\"" "--define:SETTINGS_OVERRIDES=${overrides}"
          "--metafile=${METAFILE}" "--outfile=${OUT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "esbuild failed to bundle ${ENTRY}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/check_page_layers.cmake")
check_page_layers("${METAFILE}")

include("${CMAKE_CURRENT_LIST_DIR}/check_page_ids.cmake")
string(REPLACE "|" ";" fragments "${FRAGMENTS}")
check_page_ids("${METAFILE}" "${WEB}" "${fragments}")
