// The browser's Back inside the app: it closes an open overlay or dialog, returns from a chat to
// the home list and from a channel to the updates tab, and never leaves the page while any of
// the app's screens is open.
const { test, expect, seed } = require('./harness');

// Marks the document, so that a test can tell the page was not left or reloaded.
async function mark(page) {
  await page.evaluate(() => { window.stillHere = true; });
}

const stillHere = (page) => page.evaluate(() => window.stillHere === true);
const back = (page) => page.evaluate(() => history.back());
const shown = (page, id) => expect(page.locator('#' + id)).toHaveClass(/(^|\s)on(\s|$)/);
const hidden = (page, id) => expect(page.locator('#' + id)).not.toHaveClass(/(^|\s)on(\s|$)/);

test.beforeEach(async ({ page }) => {
  await seed(page, {});
  await page.evaluate(() => saveKey('gemini', 'k'));
  await mark(page);
});

test('Back closes the chat menu, then returns from the chat to the home list', async ({ page, pageErrors }) => {
  await page.evaluate(() => openChat('gemini'));
  await shown(page, 'chat');
  await page.click('#dots');
  await expect(page.locator('#menu')).toHaveClass(/on/);
  await back(page);
  await expect(page.locator('#menu')).not.toHaveClass(/on/);
  await shown(page, 'chat');
  // Forward reopens nothing and closes nothing.
  await page.evaluate(() => history.forward());
  await expect.poll(() => page.evaluate(() => history.state.vezizovDepth)).toBe(3);
  await shown(page, 'chat');
  await back(page);
  await hidden(page, 'chat');
  await shown(page, 'home');
  expect(await stillHere(page)).toBe(true);
  expect(pageErrors).toEqual([]);
});

test('Back closes a modal dialog opened from home', async ({ page }) => {
  await page.click('#phoneOpen');
  await expect(page.locator('#deviceBox')).toHaveJSProperty('open', true);
  await back(page);
  await expect(page.locator('#deviceBox')).toHaveJSProperty('open', false);
  expect(await stillHere(page)).toBe(true);
});

test('Back from a channel returns to the updates tab', async ({ page }) => {
  await page.click('#navUpd');
  const id = await page.evaluate(() => NEWS_SOURCES[0].id);
  expect(await page.evaluate((s) => nativeAction('news:' + s), id)).toBe('ok');
  await shown(page, 'updView');
  await back(page);
  await hidden(page, 'updView');
  expect(await page.evaluate(() => homeTab)).toBe('updates');
  await expect(page.locator('#navUpd')).toHaveClass(/on/);
  expect(await stillHere(page)).toBe(true);
});

test('entries of screens closed in the page are passed over, and Back never leaves an open screen', async ({ page }) => {
  // Chats opened one after another and the last left by its own back button.
  await page.evaluate(() => openChat('gemini'));
  await page.evaluate(() => openChat('claude'));
  await page.click('#back');
  await shown(page, 'home');
  await page.evaluate(() => openChat('gemini'));
  await page.click('#dots');
  await page.keyboard.press('Escape');
  await back(page);
  await shown(page, 'home');
  await hidden(page, 'chat');
  // Whatever is left of the app's entries is passed over: the page is still the app's.
  await expect.poll(() => page.evaluate(() => history.state && history.state.vezizovDepth || 0)).toBe(0);
  expect(await stillHere(page)).toBe(true);
});
