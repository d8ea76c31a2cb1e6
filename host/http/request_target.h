// Splitting an HTTP request target (RFC 9112 section 3.2) into its parts, and decoding its path.
// Pure functions over the caller's bytes; the views they return point into the input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz::http {

struct Target {
  // True for the absolute form ("http://host:port/path?query"); then `authority` is its host and
  // port exactly as sent. Empty and false for every other form.
  bool absolute = false;
  std::string_view authority;
  // The path as sent, still percent-encoded; "/" when an absolute target has none. For targets in
  // neither origin nor absolute form ("*", "host:port") it is the whole target.
  std::string_view path;
  // Everything after the first '?', without it; empty when there is none.
  std::string_view query;
};

Target splitTarget(std::string_view target);

// The path with every %XX sequence decoded. nullopt when the path does not start with '/', holds a
// '%' not followed by two hex digits, or decodes to a NUL byte.
std::optional<std::string> decodePath(std::string_view path);

}  // namespace vz::http
