// Content negotiation of the static files: whether a request's Accept-Encoding lets the answer
// carry the gzip-compressed copy of a file (RFC 9110 section 12.5.3).
#pragma once

#include <string_view>

namespace vz::http {

// True when `values` (every Accept-Encoding field of a request, joined with commas) accepts gzip
// and does not name identity with a higher weight. gzip's weight is that of "gzip" or "x-gzip",
// else of "*", else 0, and 0 refuses it. A member whose weight does not parse counts as absent.
// An empty list (a request without the field) accepts only the plain bytes. Never fails.
bool acceptsGzip(std::string_view values);

}  // namespace vz::http
