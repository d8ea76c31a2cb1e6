#include "launch/launcher.h"

#include "launch/browser_locale.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vz::launch {
namespace {

constexpr std::string_view kBrowserVariable = "BROWSER";
constexpr std::string_view kAppArgument = "--app=";
constexpr std::string_view kWindowSize = "--window-size=1280,810";

bool isSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::kWindows && c == '\\');
}

// "/..." on POSIX; "X:\..." (or "X:/...") and "\\server\..." on Windows. A bare "X:" names the
// current folder of that drive, so it is relative too.
bool isAbsolute(std::string_view path, PathStyle style) {
  if (style == PathStyle::kPosix) return path.starts_with('/');
  const bool drive = path.size() >= 3 &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && isSeparator(path[2], style);
  const bool share = path.size() >= 2 && isSeparator(path[0], style) && isSeparator(path[1], style);
  return drive || share;
}

// `base` and `relative` joined by one separator; separators ending `base` are not doubled.
std::string joinPath(std::string_view base, std::string_view relative, PathStyle style) {
  while (!base.empty() && isSeparator(base.back(), style)) base.remove_suffix(1);
  std::string path(base);
  path.push_back(style == PathStyle::kWindows ? '\\' : '/');
  path.append(relative);
  return path;
}

std::vector<std::string> installedPaths(const Platform& platform, const BrowserTable& browsers) {
  std::vector<std::string> paths;
  if (browsers.bases.empty()) {
    for (std::string_view program : browsers.programs) paths.emplace_back(program);
    return paths;
  }
  for (std::string_view variable : browsers.bases) {
    const std::optional<std::string> base = platform.environment(variable);
    // Unset or relative bases would name a program under the working directory, where anyone
    // could have put one.
    if (!base || !isAbsolute(*base, browsers.style)) continue;
    for (std::string_view program : browsers.programs) {
      paths.push_back(joinPath(*base, program, browsers.style));
    }
  }
  return paths;
}

// One word of a BROWSER command with "%s" replaced by the address and "%%" by '%'.
std::string expandWord(std::string_view word, std::string_view address, bool* usedAddress) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 's' || word[i + 1] == '%')) {
      if (word[i + 1] == 's') {
        out.append(address);
        *usedAddress = true;
      } else {
        out.push_back('%');
      }
      ++i;
    } else {
      out.push_back(word[i]);
    }
  }
  return out;
}

// The BROWSER convention: commands separated by ':', words by spaces; "%s" stands for the
// address, which is otherwise added as the last argument.
std::vector<std::vector<std::string>> browserCommands(std::string_view value,
                                                      std::string_view address) {
  std::vector<std::vector<std::string>> commands;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(':', start);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view command = value.substr(start, end - start);
    std::vector<std::string> words;
    bool usedAddress = false;
    std::size_t at = 0;
    while (at < command.size()) {
      const std::size_t from = command.find_first_not_of(" \t", at);
      if (from == std::string_view::npos) break;
      std::size_t to = command.find_first_of(" \t", from);
      if (to == std::string_view::npos) to = command.size();
      words.push_back(expandWord(command.substr(from, to - from), address, &usedAddress));
      at = to;
    }
    if (!words.empty()) {
      if (!usedAddress) words.emplace_back(address);
      commands.push_back(std::move(words));
    }
    start = end + 1;
  }
  return commands;
}

bool startUserBrowser(Platform& platform, std::string_view address,
                      std::span<const EnvironmentChange> changes) {
  const std::optional<std::string> value = platform.environment(kBrowserVariable);
  if (!value) return false;
  for (const std::vector<std::string>& command : browserCommands(*value, address)) {
    if (platform.start(command.front(), std::span(command).subspan(1), changes)) return true;
  }
  return false;
}

}  // namespace

void launchWindow(Platform& platform, const BrowserTable& browsers, std::string_view address) {
  const std::vector<EnvironmentChange> changes =
      browsers.charsetFromLocale ? utf8LocaleChanges(platform) : std::vector<EnvironmentChange>{};
  if (browsers.honoursBrowserVariable && startUserBrowser(platform, address, changes)) return;
  const std::string args[] = {std::string(kAppArgument).append(address), std::string(kWindowSize)};
  for (const std::string& path : installedPaths(platform, browsers)) {
    if (!platform.exists(path)) continue;
    if (platform.start(path, args, changes)) return;
  }
  platform.shellOpen(std::string(address), changes);
}

}  // namespace vz::launch
