// Counts every allocation a binary makes (linked in from the allocation_count library by the rules'
// and the action manager's tests and the frame bench), so a test can show a hot path makes none.
#pragma once

/// Allocations through operator new since the binary started.
long allocationCount();
