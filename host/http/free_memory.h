// Giving freed heap memory back to the system. The allocator keeps what a flood of connections
// freed for reuse, so without this the host would stay at the flood's size.
#pragma once

namespace vz::http {

// Returns the heap's free pages to the system where the allocator keeps them (glibc's); does
// nothing elsewhere. Takes a few milliseconds; thread-safe.
void releaseFreeMemory();

}  // namespace vz::http
