# window_tests push real SDL events into the window loop.
target_link_libraries(${name}_tests PRIVATE PkgConfig::SDL2)
