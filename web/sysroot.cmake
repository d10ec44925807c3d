# The browser build's libraries, built by scripts/web-sysroot from Debian's sources, under the same
# target names the desktop build gets from pkg-config, so the engine's CMake files serve both.
set(PLAYROOM_WEB_SYSROOT "${PROJECT_SOURCE_DIR}/build/web-sysroot/prefix" CACHE PATH "The web build's library sysroot")
if(NOT EXISTS "${PLAYROOM_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "no web sysroot in ${PLAYROOM_WEB_SYSROOT}: run scripts/web-sysroot (make web does)")
endif()

# An imported library of sysroot archives (named without "lib" and ".a").
function(playroom_sysroot_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives "")
  foreach(name IN LISTS ARGN)
    list(APPEND archives "${PLAYROOM_WEB_SYSROOT}/lib/lib${name}.a")
  endforeach()
  target_link_libraries(${target} INTERFACE ${archives})
  target_include_directories(${target} SYSTEM INTERFACE "${PLAYROOM_WEB_SYSROOT}/include/SDL2" "${PLAYROOM_WEB_SYSROOT}/include")
endfunction()

playroom_sysroot_library(PkgConfig::SDL2 SDL2)
playroom_sysroot_library(PkgConfig::SDL2_IMAGE SDL2_image png16 jpeg z)
playroom_sysroot_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
playroom_sysroot_library(PkgConfig::SDL2_MIXER SDL2_mixer)
playroom_sysroot_library(pugixml::pugixml pugixml)
# Without a worker thread in the page, the engine's locks are plain single-thread code.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(RAPIDJSON_INCLUDE_DIR "${PLAYROOM_WEB_SYSROOT}/include")
