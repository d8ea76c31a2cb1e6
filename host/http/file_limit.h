// The process's open-file limit. Every connection holds a descriptor, so the server raises the
// limit as far as it may and keeps its connections below it.
#pragma once

#include <cstddef>

namespace vz::http {

// Raises the soft open-file limit to the hard one and answers the limit now in force. Where the
// platform has no such limit (Windows sockets are not counted against one) it answers a fixed,
// generous number. Never fails: when the limit cannot be raised, the present one is answered.
std::size_t raiseOpenFileLimit();

// How many client connections the server keeps open under `fileLimit`: the rest stays free for
// the news calls' own connections, the listener and the process's files.
std::size_t connectionCap(std::size_t fileLimit);

}  // namespace vz::http
