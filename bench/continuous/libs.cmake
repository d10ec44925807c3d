# bench-continuous plays the app's games with their scripted children over the generated content.
target_link_libraries(${bench_target} PRIVATE app stage_mixer scripted_children)
target_compile_definitions(${bench_target} PRIVATE PLAYROOM_BUILT_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(${bench_target} assets)
