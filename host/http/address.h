// The one address the host listens on and the address the browser window is opened on.
#pragma once

#include <string_view>

namespace vz::http {

inline constexpr std::string_view kListenHost = "127.0.0.1";
inline constexpr unsigned short kListenPort = 43871;
// Also the only Host value a request may carry.
inline constexpr std::string_view kListenAddress = "127.0.0.1:43871";
// Served as a redirect to "./", so the window lands on "/".
inline constexpr std::string_view kStartPath = "/index.html";

}  // namespace vz::http
