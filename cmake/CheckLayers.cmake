# The one-way order of the project's libraries, checked over the source tree:
#
#   cmake -DROOT=<source tree> -P cmake/CheckLayers.cmake
#
# Fails (and names every offending line) when a file of a product folder includes a header of a
# folder it may not include, or when a library's CMake dependencies list a library of such a
# folder. Tests, benchmarks and tools are not checked: they may reach any layer. docs/architecture.md
# draws the same table.
#
# Each entry: a folder, then the folders its files may include besides itself. A folder that is
# not listed may include nothing of the project but itself, and a listed folder's subfolders are
# its own unless they have an entry of their own (the most specific entry wins).

cmake_policy(VERSION 3.25)

# Within an entry, folders are separated by commas (a semicolon would split the entry).
set(engine_base "engine/core,engine/platform,engine/routine,engine/scene,engine/assets")
set(engine_all "${engine_base},engine/audio,engine/physics,engine/input,engine/render,engine/runtime,engine/ui")
set(kit "statistics,data,sound,input,ghost,services,ui")

set(LAYERS
  "engine/core|"
  "engine/platform|engine/core"
  "engine/routine|engine/core"
  "engine/scene|engine/core,engine/routine"
  "engine/assets|engine/core,engine/platform,engine/routine,engine/scene"
  "engine/audio|${engine_base}"
  "engine/physics|${engine_base}"
  "engine/input|${engine_base}"
  "engine/render|${engine_base}"
  "engine/runtime|${engine_base}"
  "engine/ui|${engine_all}"
  # The kit: below all of the play code.
  "statistics|engine/core"
  "data|${engine_all}"
  "sound|${engine_all}"
  "input|${engine_all}"
  "ghost|${engine_all}"
  "services|${engine_all},data,sound"
  "ui|${engine_all},input"
  # The play code, one way: player < course < ui/views < game < app.
  "player|${engine_all},${kit}"
  "course|${engine_all},${kit},player"
  "ui/views|${engine_all},${kit},player,course"
  "game|${engine_all},${kit},player,course,ui/views"
  "app|${engine_all},${kit},player,course,ui/views,game")

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: give the source tree as -DROOT=...")
endif()

set(folders "")
foreach(entry IN LISTS LAYERS)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} folder)
  list(APPEND folders ${folder})
endforeach()

# The entry a path belongs to: the longest listed folder that is a prefix of it.
function(owner_of path out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(FIND "${path}/" "${folder}/" at)
    if(at EQUAL 0)
      string(LENGTH "${folder}" n)
      string(LENGTH "${best}" bn)
      if(n GREATER bn)
        set(best "${folder}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(allowed_of folder out)
  foreach(entry IN LISTS LAYERS)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} name)
    if(name STREQUAL folder)
      math(EXPR from "${bar} + 1")
      string(SUBSTRING "${entry}" ${from} -1 rest)
      string(REPLACE "," ";" rest "${rest}")
      set(${out} "${folder};${rest}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(problems "")

# Includes.
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS sources)
    get_filename_component(dir "${file}" DIRECTORY)
    owner_of("${dir}" from)
    allowed_of("${from}" allowed)
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      get_filename_component(hdir "${header}" DIRECTORY)
      if(hdir STREQUAL "")
        continue()  # a header beside the file
      endif()
      owner_of("${hdir}" to)
      if(to STREQUAL "")
        continue()  # not a folder of the project (a library's own header)
      endif()
      list(FIND allowed "${to}" at)
      if(at EQUAL -1)
        list(APPEND problems "${file}: includes ${header} (${from} may not include ${to})")
      endif()
    endforeach()
  endforeach()
endforeach()

# Library dependencies: which folder defines each library, then what each lists.
set(libraries "")
foreach(folder IN LISTS folders)
  if(EXISTS "${ROOT}/${folder}/CMakeLists.txt")
    file(READ "${ROOT}/${folder}/CMakeLists.txt" text)
    string(REGEX MATCHALL "jetflight_library\\([^)]*\\)" blocks "${text}")
    foreach(block IN LISTS blocks)
      string(REGEX REPLACE "jetflight_library\\(([A-Za-z0-9_]+).*" "\\1" name "${block}")
      set(lib_folder_${name} "${folder}")
      set(lib_block_${name} "${block}")
      list(APPEND libraries ${name})
    endforeach()
  endif()
endforeach()
foreach(name IN LISTS libraries)
  set(folder "${lib_folder_${name}}")
  allowed_of("${folder}" allowed)
  string(REGEX REPLACE "[ \t\r\n]+" ";" tokens "${lib_block_${name}}")
  foreach(token IN LISTS tokens)
    string(REGEX REPLACE "[()]" "" token "${token}")
    if(DEFINED lib_folder_${token} AND NOT token STREQUAL name)
      set(to "${lib_folder_${token}}")
      list(FIND allowed "${to}" at)
      if(at EQUAL -1)
        list(APPEND problems "${folder}/CMakeLists.txt: ${name} depends on ${token} (${folder} may not use ${to})")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH problems count)
if(count GREATER 0)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The libraries' one-way order is broken in ${count} place(s):\n  ${text}")
endif()
message(STATUS "Layers: every include and library dependency points down")
