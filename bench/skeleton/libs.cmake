# bench-skeleton times the skeleton runtime on the showcase's fox rig.
target_sources(${bench_target} PRIVATE ${PROJECT_SOURCE_DIR}/desktop/showcase/scenes/skeleton_rig.cpp)
target_link_libraries(${bench_target} PRIVATE skeleton)
