# Script mode (cmake -P): bundles the page's ES modules into one strict-mode script with esbuild
# and checks that the folders' imports form no loop.
#
#   cmake -DESBUILD=<esbuild> -DENTRY=<web/main.js> -DOUT=<bundle.js> -DMETAFILE=<meta.json>
#         [-DIDENTITY=<signing identity JSON file>] -P bundle_page.cmake
#
# The signing identity becomes the build-time constant APK_C (an object, or null when the file is
# missing or not given), so no key material is a source file.

cmake_minimum_required(VERSION 3.25)

set(identity "null")
if(DEFINED IDENTITY AND NOT IDENTITY STREQUAL "" AND EXISTS "${IDENTITY}")
  file(READ "${IDENTITY}" identity)
  string(STRIP "${identity}" identity)
  # A file that is not one JSON object would break the whole page script, not just signing.
  string(JSON identity_type ERROR_VARIABLE identity_error TYPE "${identity}")
  if(identity_error OR NOT identity_type STREQUAL "OBJECT")
    message(FATAL_ERROR "${IDENTITY} is not a JSON object: ${identity_error}")
  endif()
endif()

execute_process(
  COMMAND "${ESBUILD}" "${ENTRY}" --bundle --format=iife --charset=utf8 --log-level=warning
          "--banner:js=\"use strict\";" "--define:APK_C=${identity}"
          "--metafile=${METAFILE}" "--outfile=${OUT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "esbuild failed to bundle ${ENTRY}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/check_page_layers.cmake")
check_page_layers("${METAFILE}")
