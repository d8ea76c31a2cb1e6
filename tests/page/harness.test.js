// The harness itself: the real host serves the app, and outside traffic never leaves the machine.
const { test, expect, APP } = require('./harness');

test('the app is served by the host, starts without errors, and outside requests are blocked', async ({ page, pageErrors }) => {
  expect(page.url()).toBe(APP);
  // An error while the page script starts stops all of it.
  expect(pageErrors).toEqual([]);
  expect(await page.evaluate(() => typeof startPage)).toBe('function');
  // An address the page's policy allows, so that what stops it is the harness.
  const outside = await page.evaluate(() =>
    fetch(SETTINGS.googleUserInfo + '/').then(() => 'reached', () => 'blocked'));
  expect(outside).toBe('blocked');
});
