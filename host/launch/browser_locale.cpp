#include "launch/browser_locale.h"

#include <optional>
#include <string>

namespace vz::launch {
namespace {

constexpr std::string_view kFallbackLocale = "C.UTF-8";
// The variables that choose the character set, strongest first.
constexpr std::string_view kOverrides[] = {"LC_ALL", "LC_CTYPE"};
constexpr std::string_view kDefault = "LANG";

// The variable's value when it is set and not empty: an empty one is passed over.
std::optional<std::string> inEffect(const Platform& platform, std::string_view name) {
  std::optional<std::string> value = platform.environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

bool isUtf8Locale(std::string_view name) {
  name = name.substr(0, name.find('@'));
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  // Codeset names are compared the way the C library normalizes them: letters in lower case,
  // digits kept, everything else dropped.
  std::string codeset;
  for (char c : name.substr(dot + 1)) {
    if (c >= 'A' && c <= 'Z') codeset.push_back(static_cast<char>(c - 'A' + 'a'));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) codeset.push_back(c);
  }
  return codeset == "utf8";
}

std::vector<EnvironmentChange> utf8LocaleChanges(const Platform& platform) {
  std::optional<std::string> charsetLocale;
  for (std::string_view name : kOverrides) {
    charsetLocale = inEffect(platform, name);
    if (charsetLocale) break;
  }
  if (!charsetLocale) charsetLocale = inEffect(platform, kDefault);
  if (charsetLocale && isUtf8Locale(*charsetLocale)) return {};

  std::vector<EnvironmentChange> changes;
  for (std::string_view name : kOverrides) {
    const std::optional<std::string> value = inEffect(platform, name);
    if (value && !isUtf8Locale(*value)) changes.push_back({std::string(name), std::nullopt});
  }
  changes.push_back({std::string(kDefault), std::string(kFallbackLocale)});
  return changes;
}

}  // namespace vz::launch
