// Where Edge, Chrome and Chromium are installed on each platform, most preferred first.
#pragma once

#include "launch/platform.h"

namespace vz::launch {

// Edge, then Chrome, under "ProgramFiles(x86)", "ProgramFiles" and "LOCALAPPDATA" in turn.
extern const BrowserTable kWindowsBrowsers;
// The user's BROWSER commands, then Edge, Chrome and Chromium at their usual Linux paths; each
// started under a UTF-8 locale.
extern const BrowserTable kLinuxBrowsers;

}  // namespace vz::launch
