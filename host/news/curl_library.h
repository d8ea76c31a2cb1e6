// libcurl, loaded on first use rather than linked: a host that only serves the page maps none of
// it (start-up and memory stay small), and a system without it still serves the page while the
// news endpoint answers 502. The build needs curl's headers only.
#pragma once

#include <curl/curl.h>

#include <memory>

namespace vz::news {

// The versioned library the host loads; its run-time package is Debian's libcurl4.
#if defined(__APPLE__)
inline constexpr const char* kCurlLibraryName = "libcurl.4.dylib";
#else
inline constexpr const char* kCurlLibraryName = "libcurl.so.4";
#endif

// The libcurl functions the fetcher calls, looked up once. The signatures are curl.h's own.
struct CurlLibrary {
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_reset) easyReset;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_perform) easyPerform;
  decltype(&::curl_easy_getinfo) easyGetinfo;
};

// Error convention: the library called `name` (a file name for the dynamic loader's search, or a
// path), loaded, its functions found and globally initialised; nullptr when it cannot be loaded,
// lacks one of the functions or fails to initialise. The library is never unloaded, so the
// functions stay valid after the object is gone. Thread-safe.
std::unique_ptr<const CurlLibrary> openCurlLibrary(const char* name);

// The system's libcurl (kCurlLibraryName), opened by the first call, which every later call
// shares; nullptr (on every call) when it could not be opened. Thread-safe; the object lives as
// long as the process.
const CurlLibrary* systemCurl();

}  // namespace vz::news
