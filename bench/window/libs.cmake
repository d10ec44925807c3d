# bench-window opens real windows: the sprite field of bench-draw against raw SDL geometry in one of
# them, and the app itself (menu, a game, a story page) in another, so it links the desktop services.
target_sources(${bench_target} PRIVATE ${PROJECT_SOURCE_DIR}/bench/draw/sprite_field.cpp)
target_link_libraries(${bench_target} PRIVATE desktop_support app PkgConfig::SDL2)
target_compile_definitions(${bench_target} PRIVATE PLAYROOM_BUILT_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(${bench_target} assets)
