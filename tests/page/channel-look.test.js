// The news channel page follows the app's theme, and inside the updates screen it is the one
// header with the one Back.
const { test, expect, seed, APP } = require('./harness');
const { NewsSite } = require('./support/news-site');

const LOOK = {
  dark: { page: 'rgb(11, 20, 26)', header: 'rgb(31, 44, 52)', card: 'rgb(32, 44, 51)', text: 'rgb(233, 237, 239)' },
  light: { page: 'rgb(239, 234, 226)', header: 'rgb(255, 255, 255)', card: 'rgb(255, 255, 255)', text: 'rgb(17, 27, 33)' },
};

let site;

test.beforeAll(async () => {
  site = await new NewsSite().start();
});

test.afterAll(async () => {
  await site.close();
});

test.beforeEach(() => {
  site.reset();
  site.feed('kore', [{ title: 'כותרת', description: 'גוף הידיעה' }]);
});

async function look(frame) {
  return frame.evaluate(() => {
    const bg = (s) => getComputedStyle(document.querySelector(s)).backgroundColor;
    return {
      page: bg('body'), header: bg('header'), card: bg('article'),
      text: getComputedStyle(document.querySelector('article h2')).color,
    };
  });
}

for (const theme of ['dark', 'light']) {
  test(`the channel page on its own takes the ${theme} theme and has no back button`, async ({ page, pageErrors }) => {
    await page.evaluate((t) => localStorage.setItem('theme', JSON.stringify(t)), theme);
    await page.goto(`${APP}news.html#kore`);
    await expect(page.locator('article')).toHaveCount(1);
    expect(await look(page)).toEqual(LOOK[theme]);
    await expect(page.locator('#back')).toBeHidden();
    expect(pageErrors).toEqual([]);
  });
}

test('inside the updates screen: one header, one Back, and the theme changes with the app', async ({ page, pageErrors }) => {
  await seed(page, {});
  await page.click('#navUpd');
  await page.locator('.newsSources button').first().click();
  const frame = page.frameLocator('#updFrame iframe');
  await expect(frame.locator('article')).toHaveCount(1);
  await expect(page.locator('#updBack')).toBeHidden();
  await expect(page.locator('#updTitle')).toBeHidden();
  await expect(frame.getByRole('button', { name: 'חזרה לעדכונים' })).toBeVisible();
  await expect(frame.locator('header')).toHaveCount(1);
  const channel = page.frame({ url: /news\.html#kore$/ });
  expect(await look(channel)).toEqual(LOOK.dark);
  await page.evaluate(() => applyTheme('light'));
  await expect.poll(() => look(channel)).toEqual(LOOK.light);

  await frame.locator('#back').click();
  await expect(page.locator('#home')).toHaveClass(/\bon\b/);
  // The forum keeps the screen's own bar.
  await page.locator('#list .row', { hasText: 'Meridot' }).click();
  await expect(page.locator('#updBack')).toBeVisible();
  expect(pageErrors).toEqual([]);
});
