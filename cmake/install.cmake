# Desktop install: `cmake --install` puts the executable in bin/ and the menu entry with its icon
# in share/; `cpack` makes a Debian package of the same tree.

include(GNUInstallDirs)
install(TARGETS vezizov-ai RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/desktop/vezizov-ai.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/vezizov-ai.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vezizov-ai)
set(CPACK_PACKAGE_VENDOR "Vezizov AI")
set(CPACK_PACKAGE_CONTACT "Vezizov AI developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop AI messenger with Hebrew news channels")
set(CPACK_PACKAGE_DESCRIPTION
    "Chat with Gemini, Claude, GPT and Grok on your own API keys, alone or in a group chat where "
    "the bots answer each other; read Hebrew news channels; build signed Android packages from "
    "HTML. The interface is Hebrew, right to left, and opens in a browser app window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# dpkg-shlibdeps names the libraries the executable links; libcurl is loaded at run time, so it
# is named by hand, with the trust store its HTTPS fetches check against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, ca-certificates")
# The window opens in Chromium when it is there, else in the desktop's default browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | xdg-utils")
include(CPack)
