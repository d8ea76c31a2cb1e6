/*
 * Fixes the order in which launchWindow tries installed browsers, as two constant tables over
 * static arrays.
 */
#include "launch/browsers.h"

#include <string_view>

namespace vz::launch {
namespace {

constexpr std::string_view kWindowsBases[] = {"ProgramFiles(x86)", "ProgramFiles", "LOCALAPPDATA"};
constexpr std::string_view kWindowsPrograms[] = {
    "Microsoft\\Edge\\Application\\msedge.exe",
    "Google\\Chrome\\Application\\chrome.exe",
};

// The Linux table has no bases, so these paths are used as they stand and must be absolute; the
// Windows ones are appended to a base.
constexpr std::string_view kLinuxPrograms[] = {
    "/opt/microsoft/msedge/msedge", "/opt/google/chrome/chrome", "/usr/bin/chromium",
    "/usr/bin/chromium-browser",    "/snap/bin/chromium",
};

}  // namespace

// Windows programs take their character set from the system, not from variables.
const BrowserTable kWindowsBrowsers{kWindowsBases, kWindowsPrograms, PathStyle::kWindows, false,
                                    false};
const BrowserTable kLinuxBrowsers{{}, kLinuxPrograms, PathStyle::kPosix, true, true};

}  // namespace vz::launch
