// Page tests: Debian's Chromium driven by Playwright against the real host binary.
const path = require('path');
const { defineConfig } = require('@playwright/test');
const { CHROMIUM_ARGS } = require('./support/chromium');

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: '*.test.js',
  outputDir: path.join(__dirname, '..', '..', 'test-results'),
  globalSetup: require.resolve('./support/global-setup'),
  globalTeardown: require.resolve('./support/global-teardown'),
  workers: 2,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: 'list',
  use: {
    headless: true,
    viewport: { width: 1280, height: 810 },
    launchOptions: { executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS },
  },
});
