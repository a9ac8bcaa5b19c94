# The fuzz build (ZANDREL_FUZZ=ON): every source is compiled with libFuzzer's
# coverage hooks and the address and undefined-behaviour sanitizers, so the
# readers the fuzz targets drive are instrumented. Clang only.
option(ZANDREL_FUZZ "Build the libFuzzer targets under fuzz/ (clang)" OFF)
if(ZANDREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZANDREL_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -g)
  add_link_options(-fsanitize=address,undefined)
endif()
