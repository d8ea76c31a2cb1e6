// How the tests start Debian's Chromium: no background traffic, no first-run UI. Playwright gives
// every browser a fresh profile directory of its own.
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

module.exports = { CHROMIUM_ARGS, CHROMIUM_PATH: '/usr/bin/chromium' };
