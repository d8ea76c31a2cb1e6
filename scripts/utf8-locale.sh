# Sourced by the test script before anything else runs: every step gets the C.UTF-8 locale
# (present in every Debian 12), whatever locale the caller had. Chromium under a locale that is
# not UTF-8 (the C locale of an environment without LANG) names every download whose name is not
# ASCII "download", so the page tests of Hebrew file names depend on it. All LC_* variables go,
# since any of them would override LANG for its category; LANGUAGE goes too, so programs' messages
# do not follow the caller's language either.
unset $(compgen -v LC_ || true) LANGUAGE
export LANG=C.UTF-8
