# bench-draw draws raw SDL geometry for its baseline and builds the showcase's scenes to count their
# draw calls.
file(GLOB showcase_scene_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/desktop/showcase/scenes/*.cpp
  ${PROJECT_SOURCE_DIR}/desktop/showcase/showcase_registry.cpp
  ${PROJECT_SOURCE_DIR}/desktop/showcase/picture_kit.cpp)
target_sources(${bench_target} PRIVATE ${showcase_scene_sources})
target_link_libraries(${bench_target} PRIVATE PkgConfig::SDL2)
if(TARGET skeleton)
  target_link_libraries(${bench_target} PRIVATE skeleton)
endif()
