// launchWindow: opens the user interface on `address`. It tries, in order, the user's BROWSER
// commands (where the platform honours them), then each installed browser of `browsers` in an
// application-mode window of 1280 x 810, and at last asks the desktop shell to open the address.
// It always returns and reports nothing: a browser that is missing or will not start is passed
// over. Install folders named by an unset, empty or relative environment variable are skipped,
// so no program is ever looked for relative to the working directory. Where the platform's
// browsers take their character set from the locale variables, whatever is started gets a UTF-8
// one (utf8LocaleChanges), so files the page downloads keep names that are not ASCII.
#pragma once

#include "launch/platform.h"

#include <string_view>

namespace vz::launch {

void launchWindow(Platform& platform, const BrowserTable& browsers, std::string_view address);

}  // namespace vz::launch
