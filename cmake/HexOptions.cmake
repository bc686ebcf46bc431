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
if(HEXPANSE_TSAN)
  target_compile_options(hex_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(hex_options INTERFACE -fsanitize=thread)
endif()

# Collects the sources of one library folder; new files are picked up at the next build.
function(hex_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# True when a folder list holds at least one .cpp file (a library is only made once it has code).
function(hex_has_code out)
  set(found_any FALSE)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    if(found)
      set(found_any TRUE)
    endif()
  endforeach()
  set(${out} ${found_any} PARENT_SCOPE)
endfunction()
