# Script mode (cmake -P): writes the Content-Security-Policy of one served document.
#
#   cmake -DDOCUMENT=<assembled html> -DPOLICY=<policy template> -DSETTINGS=<web/settings.js>
#         [-DOVERRIDES=<setting>=<address>|...] -DOUT=<policy file> -P page_policy.cmake
#
# The template holds one directive a line ("#" starts a comment line). In it {script} stands for
# the hash source of the document's one inline script and {style} for that of its one <style>
# ('sha256-<base64>', exactly what the browser computes over the element's text), and {name} for
# the value of the setting `name` in the settings file, without trailing slashes. The directives
# are joined with "; ". A placeholder that names no setting, or asks for an element the document
# lacks, fails the build: a policy that does not fit its page would block the page itself.

cmake_minimum_required(VERSION 3.25)

set(kBase64 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

# Standard base64 (with padding) of the bytes written as `hex`.
function(hex_to_base64 hex out_var)
  string(LENGTH "${hex}" length)
  set(out "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" group_length)
    math(EXPR bytes "${group_length} / 2")
    # Pads the group to three bytes; the characters that stand only for padding become "=".
    while(group_length LESS 6)
      string(APPEND group "00")
      math(EXPR group_length "${group_length} + 2")
    endwhile()
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${kBase64}" ${index} 1 char)
      string(APPEND out "${char}")
    endforeach()
    if(bytes EQUAL 1)
      string(REGEX REPLACE "..$" "==" out "${out}")
    elseif(bytes EQUAL 2)
      string(REGEX REPLACE ".$" "=" out "${out}")
    endif()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The hash source of the text of the document's first <tag> element, or "" when it has none. The
# document is assembled so that no source holds a closing tag of its element (assemble_page.cmake),
# so the element ends at the first closing tag after it.
function(element_hash document tag out_var)
  string(FIND "${document}" "<${tag}>" open)
  if(open EQUAL -1)
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "<${tag}>" open_length)
  math(EXPR start "${open} + ${open_length}")
  string(SUBSTRING "${document}" ${start} -1 rest)
  string(FIND "${rest}" "</${tag}>" length)
  string(SUBSTRING "${rest}" 0 ${length} text)
  string(SHA256 digest "${text}")
  hex_to_base64("${digest}" b64)
  set(${out_var} "'sha256-${b64}'" PARENT_SCOPE)
endfunction()

file(READ "${DOCUMENT}" document)
file(READ "${POLICY}" template)
file(STRINGS "${SETTINGS}" setting_lines REGEX "^  [A-Za-z]+: '[^']*',")

element_hash("${document}" script script_hash)
element_hash("${document}" style style_hash)

set(directives "")
string(REPLACE "\n" ";" lines "${template}")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  foreach(kind script style)
    if(line MATCHES "{${kind}}")
      if(${kind}_hash STREQUAL "")
        message(FATAL_ERROR "${POLICY} asks for {${kind}} but ${DOCUMENT} has no <${kind}>")
      endif()
      string(REPLACE "{${kind}}" "${${kind}_hash}" line "${line}")
    endif()
  endforeach()
  string(REGEX MATCHALL "{[A-Za-z]+}" names "${line}")
  foreach(placeholder IN LISTS names)
    string(REGEX REPLACE "[{}]" "" name "${placeholder}")
    set(value "")
    foreach(setting IN LISTS setting_lines)
      if(setting MATCHES "^  ${name}: '([^']*)',")
        set(value "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    # The build's replacement of a setting wins, as it does in the page's script.
    string(REPLACE "|" ";" override_list "${OVERRIDES}")
    foreach(override IN LISTS override_list)
      if(override MATCHES "^${name}=(.+)$")
        set(value "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(value STREQUAL "")
      message(FATAL_ERROR "${POLICY} names {${name}}, which is no setting of ${SETTINGS}")
    endif()
    string(REGEX REPLACE "/+$" "" value "${value}")
    string(REPLACE "${placeholder}" "${value}" line "${line}")
  endforeach()
  list(APPEND directives "${line}")
endforeach()
list(JOIN directives "; " policy)

include("${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake")
write_if_changed("${OUT}" "${policy}")
