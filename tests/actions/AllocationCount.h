// Counts the allocations the action tests' binary makes, so a test can show a warm frame makes none.
#pragma once

/// Allocations through operator new since the binary started.
long allocationCount();
