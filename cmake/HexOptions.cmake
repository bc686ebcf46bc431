# Options shared by every target of the project.
add_library(hex_options INTERFACE)
target_compile_options(hex_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
  # Battles must replay bit for bit on every device: no fused multiply-adds.
  -ffp-contract=off
  -fno-fast-math)
if(HEXPANSE_SANITIZE)
  target_compile_options(hex_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(hex_options INTERFACE -fsanitize=address,undefined)
endif()
if(HEXPANSE_FUZZ)
  # Coverage counters in every library, not only in the fuzz targets' own files: without them
  # the fuzzer cannot tell which inputs reach new code in the readers and the rules.
  target_compile_options(hex_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(HEXPANSE_TSAN)
  target_compile_options(hex_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(hex_options INTERFACE -fsanitize=thread)
endif()

# Globs files: hex_glob(OUT [RECURSE] PATTERN...). New and removed files are picked up at the
# next build without a glob check on every build: the folders searched are configure
# dependencies (a folder's time changes when an entry is added or removed), so cmake runs
# again only then, and a build with nothing changed has nothing to do.
function(hex_glob out)
  cmake_parse_arguments(G "RECURSE" "" "" ${ARGN})
  set(found)
  set(dirs)
  foreach(pattern IN LISTS G_UNPARSED_ARGUMENTS)
    get_filename_component(dir ${pattern} DIRECTORY)
    if(G_RECURSE)
      file(GLOB_RECURSE files ${pattern})
      if(IS_DIRECTORY ${dir})
        file(GLOB_RECURSE subdirs LIST_DIRECTORIES true ${dir}/*)
        foreach(sub IN LISTS subdirs)
          if(IS_DIRECTORY ${sub})
            list(APPEND dirs ${sub})
          endif()
        endforeach()
      endif()
    else()
      file(GLOB files ${pattern})
    endif()
    list(APPEND found ${files})
    # A folder that does not exist yet is watched through the nearest one that does.
    while(NOT IS_DIRECTORY ${dir} AND NOT dir STREQUAL PROJECT_SOURCE_DIR)
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dirs})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Collects the sources of library folders (the folders below them too).
function(hex_sources out)
  set(patterns)
  foreach(dir IN LISTS ARGN)
    list(APPEND patterns "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
  endforeach()
  hex_glob(result RECURSE ${patterns})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# True when a folder list holds at least one .cpp file (a library is only made once it has code).
function(hex_has_code out)
  set(patterns)
  foreach(dir IN LISTS ARGN)
    list(APPEND patterns "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  endforeach()
  hex_glob(found RECURSE ${patterns})
  if(found)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A cross build cannot run the tools it builds. HEXPANSE_HOST_BUILD names a build tree of this
# same source made for the build machine: its tools draw the assets, the icons and the man pages.
if(CMAKE_CROSSCOMPILING)
  set(HEXPANSE_HOST_BUILD "" CACHE PATH "A build tree of this source for the build machine")
endif()
# hex_build_tool(VAR TARGET PATH): VAR is the command that runs TARGET at build time and
# VAR_DEPENDS what a custom command depends on (PATH: the tool inside a host build tree).
function(hex_build_tool var target path)
  if(CMAKE_CROSSCOMPILING)
    if(HEXPANSE_HOST_BUILD AND EXISTS ${HEXPANSE_HOST_BUILD}/${path})
      set(${var} ${HEXPANSE_HOST_BUILD}/${path} PARENT_SCOPE)
      set(${var}_DEPENDS ${HEXPANSE_HOST_BUILD}/${path} PARENT_SCOPE)
    else()
      set(${var} "" PARENT_SCOPE)
      set(${var}_DEPENDS "" PARENT_SCOPE)
    endif()
  else()
    set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(${var}_DEPENDS ${target} PARENT_SCOPE)
  endif()
endfunction()
