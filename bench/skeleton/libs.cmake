# bench-skeleton times the skeleton runtime on the showcase's fox rig.
target_link_libraries(${bench_target} PRIVATE showcase_scenes)
