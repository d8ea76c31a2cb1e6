// Building request heads in unit tests.
#pragma once

#include "http/answer.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace vz::http {

// A field list given by the caller replaces the default Host field; an empty list gives a request
// without fields.
inline Request makeRequest(
    beast_http::verb method, std::string_view target,
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields = {
        {"Host", "127.0.0.1:43871"}}) {
  Request req;
  req.method(method);
  req.target(target);
  req.version(11);
  // insert keeps repeated names as separate fields, where set would replace the earlier one.
  for (const auto& [name, value] : fields) req.insert(name, value);
  return req;
}

}  // namespace vz::http
