# Script mode (cmake -P): assembles one served HTML document from the page's sources.
#
#   cmake -DMANIFEST=<file> -P assemble_page.cmake
#
# The manifest (written at configure time) sets TEMPLATE (HTML holding the /*@SCRIPTS@*/ marker,
# the /*@STYLES@*/ marker when STYLES is not empty, and <!--@MARKUP@--> when MARKUP is not empty), OUT, MARKUP (the body's
# fragments in document order), INSETS (fragments that another fragment places with a marker
# <!--@folder/file.html@-->), WEB (the folder those names are relative to), STYLES and SCRIPTS (file lists in order; for the main document
# the one bundled script).
#
# The sources are inlined into the document's one <style> and one <script>, so a source that
# contains the closing tag of its element would cut the document: such a source fails the build.

cmake_minimum_required(VERSION 3.25)
include("${MANIFEST}")

function(read_source path out_var)
  file(READ "${path}" text)
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(check_no_closing_tag text tag path)
  string(TOLOWER "${text}" lowered)
  string(FIND "${lowered}" "</${tag}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${path} contains \"</${tag}\", which would end the inline <${tag}>")
  endif()
endfunction()

read_source("${TEMPLATE}" document)
set(markers "/*@SCRIPTS@*/")
if(STYLES)
  list(APPEND markers "/*@STYLES@*/")
endif()
foreach(marker IN LISTS markers)
  string(FIND "${document}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no ${marker} marker")
  endif()
endforeach()

set(styles "")
foreach(path IN LISTS STYLES)
  read_source("${path}" text)
  check_no_closing_tag("${text}" style "${path}")
  string(APPEND styles "${text}\n")
endforeach()

set(scripts "")
foreach(path IN LISTS SCRIPTS)
  read_source("${path}" text)
  check_no_closing_tag("${text}" script "${path}")
  string(APPEND scripts "${text}\n")
endforeach()

if(MARKUP)
  string(FIND "${document}" "<!--@MARKUP@-->" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no <!--@MARKUP@--> marker")
  endif()
  set(markup "")
  foreach(path IN LISTS MARKUP)
    read_source("${path}" text)
    string(APPEND markup "${text}\n")
  endforeach()
  foreach(path IN LISTS INSETS)
    string(REPLACE "${WEB}/" "" name "${path}")
    string(FIND "${markup}" "<!--@${name}@-->" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "no fragment has the marker <!--@${name}@-->")
    endif()
    read_source("${path}" text)
    string(STRIP "${text}" text)
    string(REPLACE "<!--@${name}@-->" "${text}" markup "${markup}")
  endforeach()
  string(FIND "${markup}" "<!--@" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a fragment marker names no listed inset")
  endif()
  string(REPLACE "<!--@MARKUP@-->\n" "${markup}" document "${document}")
endif()

string(REPLACE "/*@STYLES@*/" "${styles}" document "${document}")
string(REPLACE "/*@SCRIPTS@*/" "${scripts}" document "${document}")

include("${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake")
write_if_changed("${OUT}" "${document}")
