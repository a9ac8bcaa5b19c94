# Project-wide compile flags: warnings everywhere, optional sanitizers.
add_compile_options(-Wall -Wextra -Wpedantic)
if(WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
if(ENGINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every source under the given folders to a target; new files are picked
# up at the next build without touching a CMakeLists.
function(target_glob_sources target)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
    target_sources(${target} PRIVATE ${found})
  endforeach()
endfunction()
