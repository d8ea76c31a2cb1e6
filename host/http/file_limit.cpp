#include "http/file_limit.h"

#include <algorithm>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace vz::http {

std::size_t raiseOpenFileLimit() {
#if defined(_WIN32)
  return 16384;
#else
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // An unlimited limit still means a table of finite size; a million is far beyond any use.
  constexpr rlim_t kPractical = 1'048'576;
  return static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, kPractical));
#endif
}

std::size_t connectionCap(std::size_t fileLimit) {
  // Each news call holds a few descriptors while it fetches; an eighth of the table and a fixed
  // floor leave room for many at once.
  const std::size_t reserve = 64 + fileLimit / 8;
  return fileLimit > reserve + 16 ? fileLimit - reserve : 16;
}

}  // namespace vz::http
