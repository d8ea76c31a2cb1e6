// The harness itself: the real host serves the app, and outside traffic never leaves the machine.
const { test, expect, APP } = require('./harness');

test('the app is served by the host and outside requests are blocked', async ({ page }) => {
  expect(page.url()).toBe(APP);
  const outside = await page.evaluate(() =>
    fetch('https://outside.example/').then(() => 'reached', () => 'blocked'));
  expect(outside).toBe('blocked');
});
