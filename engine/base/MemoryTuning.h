// How the process's allocator treats the big blocks pictures live in.
#pragma once

namespace eng {

/// Pictures are megabytes each and come and go (decoded, uploaded, released): blocks from 256 KiB
/// up are mapped on their own and given back to the system when freed. Without it, glibc raises its
/// mapping threshold to the largest block freed so far, and later pictures land in heaps that keep
/// their pages after the pictures go (some 13 MB of a windowed run at the table). Call once, early.
void keepLargeBlocksReturnable();

}  // namespace eng
