#include "news/curl_library.h"

#include <dlfcn.h>

namespace vz::news {
namespace {

// Points `*function` at the library's symbol `name`; false when the library has none.
template <typename Function>
bool find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(::dlsym(library, name));
  return *function != nullptr;
}

}  // namespace

std::unique_ptr<const CurlLibrary> openCurlLibrary(const char* name) {
  void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto curl = std::make_unique<CurlLibrary>();
  decltype(&::curl_global_init) globalInit = nullptr;
  const bool complete = find(library, "curl_global_init", &globalInit) &&
                        find(library, "curl_easy_init", &curl->easyInit) &&
                        find(library, "curl_easy_cleanup", &curl->easyCleanup) &&
                        find(library, "curl_easy_reset", &curl->easyReset) &&
                        find(library, "curl_easy_setopt", &curl->easySetopt) &&
                        find(library, "curl_easy_perform", &curl->easyPerform) &&
                        find(library, "curl_easy_getinfo", &curl->easyGetinfo);
  if (!complete) {
    ::dlclose(library);
    return nullptr;
  }
  // Kept loaded even when initialisation fails: libcurl may have started work it cannot undo.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  return curl;
}

const CurlLibrary* systemCurl() {
  // Left to the process's end on purpose: a detached thread may still be fetching at exit.
  static const CurlLibrary* const curl = openCurlLibrary(kCurlLibraryName).release();
  return curl;
}

}  // namespace vz::news
