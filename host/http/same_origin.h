// sameOrigin, the guard of endpoints that make the host act (fetch, change something): a browser
// lets any page, or the sandboxed answer preview, send requests to the loopback port, and though
// it hides the answer, the request itself gets through. Browsers say where a request comes from:
// the Origin field (on every cross-origin fetch and on every POST) and Sec-Fetch-Site.
#pragma once

#include "http/answer.h"

#include <string_view>

namespace vz::http {

// The Origin of the app's own page.
inline constexpr std::string_view kOwnOrigin = "http://127.0.0.1:43871";

// False when the request says it comes from another site (Sec-Fetch-Site: cross-site) or
// carries an Origin other than kOwnOrigin byte for byte ("null", from a sandboxed frame,
// included), or either field more than once. Requests without the fields (programs other than a
// browser, the app's own page in older browsers) pass.
bool sameOrigin(const Request& req);

// 403 "cross-origin request refused\n" (text/plain, nosniff).
Answer crossOriginRefusal();

}  // namespace vz::http
