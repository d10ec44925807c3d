# bench-scenes runs the app's heaviest scenes over the generated content: it needs the app itself,
# the virtual audio backend and the assets tree built by contentgen.
target_link_libraries(${bench_target} PRIVATE app stage_mixer)
target_compile_definitions(${bench_target} PRIVATE PLAYROOM_BUILT_ASSETS_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(${bench_target} assets)
