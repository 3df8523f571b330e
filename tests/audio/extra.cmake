# audio_tests drive SDL2_mixer directly (the disk driver stands in for a sound card).
target_link_libraries(${name}_tests PRIVATE PkgConfig::SDL2)
target_compile_definitions(${name}_tests PRIVATE AUDIO_TEST_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
