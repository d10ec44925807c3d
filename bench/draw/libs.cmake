# bench-draw draws raw SDL geometry for its baseline and builds the showcase's scenes to count their
# draw calls.
target_link_libraries(${bench_target} PRIVATE showcase_scenes PkgConfig::SDL2)
