// The locale a browser is started under on POSIX systems. Such a browser encodes file names in
// its locale's character set; under one that is not UTF-8 (the C locale of a session without
// LANG, say) Chromium names a download whose name is not ASCII "download", without extension.
#pragma once

#include "launch/platform.h"

#include <string_view>
#include <vector>

namespace vz::launch {

// True when the locale `name` ("language_TERRITORY.codeset@modifier") has UTF-8 as its codeset,
// however spelt ("UTF-8", "utf8"). "C", "POSIX" and a name without codeset are not.
bool isUtf8Locale(std::string_view name);

// What the browser's environment needs so that its character set is UTF-8. The character set is
// that of the first of LC_ALL, LC_CTYPE and LANG that is set and not empty (the C locale when
// none is). When that locale is UTF-8 nothing changes, so a user's own locale stays as it is.
// Otherwise LANG becomes "C.UTF-8", and LC_ALL and LC_CTYPE are removed where they are in effect
// and not UTF-8, since either would override LANG; the other categories are kept.
std::vector<EnvironmentChange> utf8LocaleChanges(const Platform& platform);

}  // namespace vz::launch
