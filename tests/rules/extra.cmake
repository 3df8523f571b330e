# This binary counts its allocations (tests/support/AllocationCount.h).
target_link_libraries(rules_tests PRIVATE allocation_count)
