# The game for a web page, configured by scripts/web.sh with emscripten's
# toolchain against the libraries scripts/web-libs.sh builds into
# ZANDREL_WEB_PREFIX (include/, lib/*.a, lib/pkgconfig/*.pc). The same engine,
# game and host sources as the desktop; what differs is the backend under
# engine/backends/web and the page's start-up in Classes/web. No tools, tests
# or benchmarks: those run natively.
#
# Output in the build folder: zandrel.js (the loader), zandrel.wasm (the
# module). scripts/web.sh adds the page and the packed resources.
set(ZANDREL_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the web (scripts/web-libs.sh)")
if(NOT IS_DIRECTORY "${ZANDREL_WEB_PREFIX}/lib/pkgconfig")
  message(FATAL_ERROR "No web libraries at '${ZANDREL_WEB_PREFIX}': run scripts/web.sh (it builds them first)")
endif()

# Only the prefix is searched: nothing of the build machine's own libraries
# may end up in the module.
list(APPEND CMAKE_FIND_ROOT_PATH "${ZANDREL_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ZANDREL_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${ZANDREL_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)

# The names the native build's targets link to, from the prefix.
set(web_modules ZLIB=zlib PNG=libpng JPEG=libjpeg TINYXML2=tinyxml2 PLIST=libplist-2.0 FREETYPE=freetype2
                HARFBUZZ=harfbuzz FRIBIDI=fribidi SDL2=sdl2 SDL2_MIXER=SDL2_mixer)
set(web_all_modules "")
# pkg-config is asked again at every configure: its answers are cached by
# the module's arguments alone, and another prefix must not keep the old ones.
foreach(name ZLIB PNG JPEG TINYXML2 PLIST FREETYPE HARFBUZZ FRIBIDI SDL2 SDL2_MIXER WEB_ALL)
  set(__pkg_config_checked_${name} 0 CACHE INTERNAL "")
endforeach()
get_cmake_property(web_cached CACHE_VARIABLES)
foreach(variable IN LISTS web_cached)
  if(variable MATCHES "^pkgcfg_lib_")
    unset(${variable} CACHE)  # the libraries' paths found in the old prefix
  endif()
endforeach()
foreach(entry IN LISTS web_modules)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
  list(APPEND web_all_modules ${module})
endforeach()
foreach(name ZLIB PNG JPEG)
  add_library(${name}::${name} INTERFACE IMPORTED)
  target_link_libraries(${name}::${name} INTERFACE PkgConfig::${name})
endforeach()
# Everything static, with each library's own dependencies (freetype's png
# and zlib, harfbuzz's freetype): linked once into the module.
pkg_check_modules(WEB_ALL REQUIRED ${web_all_modules})
# A page without cross-origin isolation can't have threads: none are asked for.
add_library(Threads::Threads INTERFACE IMPORTED)

# The host's JSON journal is header-only: the build machine's headers, alone
# in a folder of their own (the rest of /usr/include stays out).
find_path(WEB_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT WEB_NLOHMANN_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian's nlohmann-json3-dev)")
endif()
set(web_json_dir "${CMAKE_BINARY_DIR}/json-include")
file(MAKE_DIRECTORY "${web_json_dir}")
file(CREATE_LINK "${WEB_NLOHMANN_DIR}/nlohmann" "${web_json_dir}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_json_dir}")

add_subdirectory(engine)
add_subdirectory(Classes)
add_subdirectory(host)

# The browser's side of the engine: the writable folder in IndexedDB, the
# page's visibility, the audio unlock, the frame loop.
add_library(engine_web STATIC)
target_glob_sources(engine_web ${CMAKE_SOURCE_DIR}/engine/backends/web/src)
target_include_directories(engine_web PUBLIC ${CMAKE_SOURCE_DIR}/engine/backends/web/include)
target_link_libraries(engine_web PUBLIC engine)

file(GLOB web_game_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Classes/web/*.cpp)
add_executable(zandrel ${web_game_sources})
target_link_libraries(zandrel PRIVATE zandrel_game host engine_sdl2 engine_web ${WEB_ALL_STATIC_LDFLAGS})
set_target_properties(zandrel PROPERTIES SUFFIX ".js"
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/Classes/web/page/library.js)
target_link_options(zandrel PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  --js-library=${CMAKE_SOURCE_DIR}/Classes/web/page/library.js
  # The page starts the module with its own arguments and canvas.
  -sINVOKE_RUN=1
  -sENVIRONMENT=web)
