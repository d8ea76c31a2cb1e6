// Content negotiation of the static files: whether a request's Accept-Encoding lets the answer
// carry the gzip-compressed copy of a file (RFC 9110 section 12.5.3).
#pragma once

#include <string_view>

namespace vz::http {

// True when `values` (every Accept-Encoding field of a request, joined with commas) accepts gzip
// at least as much as the plain bytes. gzip's weight is that of "gzip" or "x-gzip", else of "*",
// else 0; identity's is that of "identity", else of "*", else 1. A weight of 0 refuses; a member
// whose weight does not parse counts as absent. A request without the field gets the plain bytes,
// so the caller passes nothing for it; never fails.
bool acceptsGzip(std::string_view values);

}  // namespace vz::http
