// The locale of the browser the host starts: under a locale that is not UTF-8 the browser gets
// LANG=C.UTF-8 (else it would name Hebrew downloads "download"), and a UTF-8 locale reaches it as
// the user has it. The browser is a script that notes its locale variables.
#include "host_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vz::testing {
namespace {

namespace fs = std::filesystem;

struct LocaleCase {
  const char* what;
  std::vector<std::string> environment;  // over the test's own, as HostProcess takes it
  std::string browserSees;               // LANG LC_ALL LC_CTYPE, "-" for unset
};

TEST(WindowLocale, BrowserStartsUnderAUtf8Locale) {
  if (underWine()) GTEST_SKIP() << "Windows browsers take no locale from variables";
  const LocaleCase cases[] = {
      {"C locale", {"LANG=C", "LC_ALL", "LC_CTYPE"}, "C.UTF-8 - -"},
      {"no locale at all", {"LANG", "LC_ALL", "LC_CTYPE"}, "C.UTF-8 - -"},
      {"the user's UTF-8 locale", {"LANG=he_IL.UTF-8", "LC_ALL", "LC_CTYPE"}, "he_IL.UTF-8 - -"},
      {"LC_ALL=C over a UTF-8 LANG", {"LANG=he_IL.UTF-8", "LC_ALL=C", "LC_CTYPE"}, "C.UTF-8 - -"},
      {"a UTF-8 LC_CTYPE", {"LANG=C", "LC_ALL", "LC_CTYPE=he_IL.UTF-8"}, "C - he_IL.UTF-8"},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path browser = scratch.dir() / "locale-browser";
    std::ofstream(browser) << "#!/bin/sh\necho \"${LANG--} ${LC_ALL--} ${LC_CTYPE--}\" >> '"
                           << (scratch.dir() / "browser.log").string() << "'\n";
    fs::permissions(browser, fs::perms::owner_all);
    std::vector<std::string> environment = c.environment;
    environment.push_back("BROWSER=" + browser.string());
    HostProcess host(scratch, environment);
    EXPECT_EQ(scratch.awaitRecorded(1), std::vector<std::string>{c.browserSees});
  }
}

}  // namespace
}  // namespace vz::testing
