// The news rail on the updates tab: the five outlets, the logo fallbacks, opening a channel in
// the updates screen and going back from it (only the shown channel closes it).
const { test, expect, seed } = require('./harness');

const NAMES = ['כל רגע', 'הגזרה', 'המחדש', 'אמס', 'החתול השחור'];
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64');

async function openUpdates(page) {
  await seed(page, {});
  await page.click('#navUpd');
}

test('the rail shows the five outlets in order, first on the updates tab', async ({ page }) => {
  await openUpdates(page);
  const strip = page.locator('#list > .newsStrip');
  await expect(page.locator('#list > :first-child')).toHaveClass('newsStrip');
  await expect(strip.locator(':scope > :first-child')).toHaveText('סטטוסים של חדשות');
  const buttons = strip.locator('.newsSources button:not(.userSource)');
  await expect(buttons).toHaveText(NAMES.map((n) => new RegExp(n)));
  for (const [i, name] of NAMES.entries()) {
    await expect(buttons.nth(i)).toHaveAccessibleName(name);
    await expect(buttons.nth(i)).toHaveAccessibleDescription('פתיחת סטטוס');
    await expect(buttons.nth(i)).toHaveAttribute('type', 'button');
  }
  await expect(strip.locator('#feedback')).toHaveAttribute('role', 'status');
});

test('a logo that fails gives way to the favicon service, then to the name', async ({ page, context }) => {
  const favicons = [];
  await context.route('https://www.google.com/s2/favicons?**', (route) => {
    const url = new URL(route.request().url());
    favicons.push(url.searchParams.get('domain'));
    // Only the first outlet's icon exists.
    return url.searchParams.get('domain') === 'kore.example'
      ? route.fulfill({ status: 200, contentType: 'image/png', body: PNG })
      : route.fulfill({ status: 404, body: '' });
  });
  await openUpdates(page);
  const rings = page.locator('.newsRing');
  await expect(rings.nth(0).locator('img')).toHaveAttribute(
    'src', 'https://www.google.com/s2/favicons?sz=128&domain=kore.example');
  for (let i = 1; i < NAMES.length; i++) {
    await expect(rings.nth(i)).toHaveText(NAMES[i]);
    await expect(rings.nth(i).locator('img')).toHaveCount(0);
  }
  // Sources a user added (another test file's, on the shared host) ask for their own icons.
  expect(favicons.filter((d) => d.endsWith('.example')).sort()).toEqual(
    ['cat.blog.example', 'emess.example', 'gizra.example', 'hm.example', 'kore.example']);
});

test('a button opens the channel in the updates screen; its back button returns home', async ({ page }) => {
  await openUpdates(page);
  await page.locator('.newsSources button:not(.userSource)').nth(2).click();
  await expect(page.locator('#updView')).toHaveClass(/\bon\b/);
  const frame = page.locator('#updFrame iframe');
  await expect(frame).toHaveAttribute('src', 'news.html#hm');
  await expect(frame).toHaveAttribute('title', 'המחדש');
  await expect(page.locator('#feedback')).toHaveText('');
  const channel = page.frameLocator('#updFrame iframe');
  await expect(channel.locator('#name')).toHaveText('המחדש');
  const box = await frame.boundingBox();
  const host = await page.locator('#updFrame').boundingBox();
  expect(Math.round(box.width)).toBe(Math.round(host.width));
  await channel.locator('#back').click();
  await expect(page.locator('#updFrame')).toBeEmpty();
  await expect(page.locator('#home')).toHaveClass(/\bon\b/);
});

test('the back message closes the updates screen only when the shown channel sends it', async ({ page }) => {
  await openUpdates(page);
  await page.locator('.newsSources button:not(.userSource)').first().click();
  await expect(page.locator('#updFrame iframe')).toHaveCount(1);
  // The updates screen's own listener came first, so it has seen the message once this one has.
  await page.evaluate(() => new Promise((resolve) => {
    window.addEventListener('message', (e) => { if (e.data === 'channel-back') resolve(); });
    window.postMessage('channel-back', location.origin);
  }));
  await expect(page.locator('#updView')).toHaveClass(/\bon\b/);
  await expect(page.locator('#updFrame iframe')).toHaveCount(1);
  await page.frameLocator('#updFrame iframe').locator('#back').click();
  await expect(page.locator('#updFrame')).toBeEmpty();
  await expect(page.locator('#home')).toHaveClass(/\bon\b/);
});

test('an answer other than "ok" leaves the failure line and opens nothing', async ({ page }) => {
  await openUpdates(page);
  // A device side that does not know the outlet answers ''.
  await page.evaluate(() => { window.nativeAction = () => ''; });
  await page.locator('.newsSources button:not(.userSource)').first().click();
  await expect(page.locator('#feedback')).toHaveText('לא ניתן לפתוח את הערוץ במכשיר.');
  await expect(page.locator('#updFrame')).toBeEmpty();
  await expect(page.locator('#home')).toHaveClass(/\bon\b/);
});
