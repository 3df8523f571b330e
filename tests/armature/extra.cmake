# armature_tests read their fixture files from the source tree.
target_compile_definitions(${name}_tests PRIVATE ARMATURE_TEST_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
