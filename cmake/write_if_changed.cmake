# write_if_changed(<file> <content>): writes the file only when its content would change, so that
# build steps depending on it rerun only when it really did.
function(write_if_changed file content)
  set(old "")
  if(EXISTS "${file}")
    file(READ "${file}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${file}" "${content}")
  endif()
endfunction()
