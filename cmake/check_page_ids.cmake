# check_page_ids(<metafile> <web> <fragments>): fails when a module of the page looks up an element
# of another folder's markup by its id. Also a script:
#   cmake -DMETAFILE=<metafile> -DWEB=<web/> -DFRAGMENTS=<fragment>|<fragment>... -P check_page_ids.cmake
#
# An id written in a folder's HTML fragment (id="...") belongs to that folder; the channel page's
# document (channel/news.html) is the channel folder's fragment. Each of the bundle's own modules
# (esbuild's metafile inputs under web/; a file directly under web/ is a folder of its own) is read
# for the lookups the page uses: $('id'), getElementById('id') and a selector string that starts
# with the id ('#id ...', for querySelector, closest, matches). A looked-up id that a fragment
# defines must be defined by a fragment of the module's own folder: other folders reach those
# elements through the owning folder's exports. Ids made by the modules themselves, and names
# that no fragment defines, are not checked. The same id may belong to two folders when their
# fragments sit in different documents (the channel's #list and home's).

cmake_minimum_required(VERSION 3.25)

# The folder of a path under web/: its first directory, or the file itself for a file directly
# under web/. Empty for a path outside web/ (the bundled libraries).
function(page_id_folder_of path out_var)
  set(folder "")
  if(NOT path MATCHES "node_modules/" AND path MATCHES "(^|/)web/")
    string(REGEX REPLACE "^(.*/)?web/" "" rel "${path}")
    if(rel MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
    else()
      set(folder "${rel}")
    endif()
  endif()
  set(${out_var} "${folder}" PARENT_SCOPE)
endfunction()

# Every id a module looks up, as a list (repeats kept out).
function(page_ids_looked_up text out_var)
  set(ids "")
  string(REGEX MATCHALL "(\\$|getElementById)\\([ \t]*['\"`][A-Za-z][A-Za-z0-9_-]*['\"`][ \t]*\\)"
         calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[^'\"`]*['\"`]([A-Za-z0-9_-]+)['\"`].*$" "\\1" id "${call}")
    list(APPEND ids "${id}")
  endforeach()
  string(REGEX MATCHALL "['\"`]#[A-Za-z][A-Za-z0-9_-]*" selectors "${text}")
  foreach(selector IN LISTS selectors)
    string(REGEX REPLACE "^['\"`]#" "" id "${selector}")
    list(APPEND ids "${id}")
  endforeach()
  list(REMOVE_DUPLICATES ids)
  set(${out_var} "${ids}" PARENT_SCOPE)
endfunction()

function(check_page_ids metafile web fragments)
  # Which folders define each id: property page_ids_<id>.
  foreach(fragment IN LISTS fragments)
    page_id_folder_of("${fragment}" folder)
    file(READ "${fragment}" markup)
    string(REGEX MATCHALL "[ \t\r\n]id=\"[^\"]+\"" defs "${markup}")
    foreach(def IN LISTS defs)
      string(REGEX REPLACE "^[ \t\r\n]id=\"([^\"]+)\"$" "\\1" id "${def}")
      set_property(GLOBAL APPEND PROPERTY "page_ids_${id}" "${folder}")
    endforeach()
  endforeach()

  file(READ "${metafile}" meta)
  string(JSON inputs GET "${meta}" inputs)
  string(JSON count LENGTH "${inputs}")
  math(EXPR last "${count} - 1")
  set(reaches "")
  foreach(i RANGE ${last})
    string(JSON input MEMBER "${inputs}" ${i})
    page_id_folder_of("${input}" folder)
    if(folder STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "^(.*/)?web/" "" rel "${input}")
    file(READ "${web}/${rel}" text)
    page_ids_looked_up("${text}" ids)
    foreach(id IN LISTS ids)
      get_property(owners GLOBAL PROPERTY "page_ids_${id}")
      if(owners AND NOT folder IN_LIST owners)
        list(JOIN owners "/, " shown)
        list(APPEND reaches "${rel} looks up #${id}, an element of ${shown}/")
      endif()
    endforeach()
  endforeach()
  if(reaches)
    list(JOIN reaches "\n" shown)
    message(FATAL_ERROR "page modules reach elements of another folder's markup by id:\n${shown}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "|" ";" fragment_list "${FRAGMENTS}")
  check_page_ids("${METAFILE}" "${WEB}" "${fragment_list}")
endif()
