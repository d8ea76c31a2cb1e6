// The news channel page (news.html) against the real host, whose news origins point at the
// scripted local news site (support/news-site.js; scripts/test.sh builds the host so).
const { test, expect, seed, APP } = require('./harness');
const { NewsSite } = require('./support/news-site');

const LOADING = 'טוען מבזקים…';
const STORED = 'מציג הודעות שנשמרו במכשיר';
const UNAVAILABLE = 'לא ניתן לקבל מבזקים מהמקור כרגע. ייתכן שאין ערוץ RSS נגיש.';
const STALE = 'מציג עדכונים שמורים – המקור אינו זמין כרגע';
const NOTHING_YET = 'עדיין לא התקבלו מבזקים מהמקור.';
const NO_VIDEOS = 'אין סרטונים זמינים בהודעות שהתקבלו.';
const MP4 = 'https://media.news.example/clip.mp4';

let site;

test.beforeAll(async () => {
  site = await new NewsSite().start();
});

test.afterAll(async () => {
  await site.close();
});

test.beforeEach(() => site.reset());

// Opens the channel of `id` with `stored` (rows, or raw text) under its storage key.
async function openChannel(page, id, stored) {
  await page.evaluate(([k, v]) => {
    localStorage.clear();
    if (v !== undefined) localStorage.setItem(k, typeof v === 'string' ? v : JSON.stringify(v));
  }, [`channel-4:${id}`, stored]);
  await page.goto(`${APP}news.html#${id}`);
}

// Holds the page's requests to the host until the returned function is called; the host then
// answers them as usual. (The host's own time limit per address runs on real time, so holding
// at the news site would race it on a slow machine.)
async function holdNews(page) {
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  await page.route('**/api/news?**', async (route) => {
    await released;
    await route.continue().catch(() => {});
  });
  return release;
}

const headings = (page) => page.locator('article h2').allTextContents();
const stored = (page, id) => page.evaluate((k) => localStorage.getItem(k), `channel-4:${id}`);

test('a first opening waits, then shows the live items and keeps them on the device', async ({ page, pageErrors }) => {
  site.feed('kore', [
    { title: 'כותרת ראשונה', description: 'גוף <b>מודגש</b>', pubDate: 'Tue, 15 Dec 2026 10:00:00 GMT' },
    { title: 'כותרת שנייה', description: 'כותרת שנייה' },
  ]);
  const release = await holdNews(page);
  await openChannel(page, 'kore');
  await expect(page.locator('#name')).toHaveText('כל רגע');
  await expect(page.locator('#status')).toHaveText(LOADING);
  await expect(page.locator('#retry')).toBeHidden();
  release();
  await expect(page.locator('article')).toHaveCount(2);
  await expect(page.locator('#status')).toHaveText('');
  expect(await headings(page)).toEqual(['כותרת ראשונה', 'כותרת שנייה']);
  // The body's markup is gone; a body equal to the heading shows no paragraph.
  await expect(page.locator('article').nth(0).locator('p')).toHaveText('גוף מודגש');
  await expect(page.locator('article').nth(1).locator('p')).toHaveCount(0);
  await expect(page.locator('article').nth(0).locator('time')).toHaveCount(1);
  const kept = JSON.parse(await stored(page, 'kore'));
  expect(kept.map((r) => r.text)).toEqual(['כותרת ראשונה', 'כותרת שנייה']);
  expect(pageErrors).toEqual([]);
});

test('a failing source with nothing stored says so and offers the retry', async ({ page }) => {
  site.fail('gizra', 500);
  await openChannel(page, 'gizra');
  await expect(page.locator('#status')).toHaveText(UNAVAILABLE);
  await expect(page.locator('#retry')).toBeVisible();
  expect(await stored(page, 'gizra')).toBeNull();
  // The retry asks again; this time the source answers.
  site.feed('gizra', [{ title: 'חזר לפעול' }]);
  await page.locator('#retry').click();
  await expect(page.locator('article h2')).toHaveText(['חזר לפעול']);
  await expect(page.locator('#retry')).toBeHidden();
});

test('stored rows show at once; a failing source keeps them and the stored copy', async ({ page }) => {
  const rows = [{ text: 'שמור אחד', body: 'גוף' }, { text: 'שמור שניים' }];
  const release = await holdNews(page);
  site.fail('hm', 404);
  await openChannel(page, 'hm', rows);
  await expect(page.locator('article h2')).toHaveText(['שמור אחד', 'שמור שניים']);
  await expect(page.locator('#status')).toHaveText(STORED);
  release();
  await expect(page.locator('#status')).toHaveText(STALE);
  await expect(page.locator('#retry')).toBeVisible();
  await expect(page.locator('article')).toHaveCount(2);
  expect(JSON.parse(await stored(page, 'hm'))).toEqual(rows);
});

test('with no answer after 15 seconds the page says so and offers the retry', async ({ page }) => {
  await page.clock.install();
  const release = await holdNews(page);
  site.feed('emess', [{ title: 'מאוחר' }]);
  await openChannel(page, 'emess');
  const filter = page.locator('#filter');
  await filter.click();
  await filter.click();
  await expect(page.locator('#status')).toHaveText(LOADING);
  await expect(page.locator('#retry')).toBeHidden();
  await page.clock.fastForward(15_001);
  await filter.click();
  await expect(page.locator('#status')).toHaveText(NOTHING_YET);
  await expect(page.locator('#retry')).toBeVisible();
  await filter.click();
  await expect(page.locator('#status')).toHaveText(NOTHING_YET);
  // A retry while the request is under way sends nothing more.
  await page.locator('#retry').click();
  release();
  await expect(page.locator('article h2')).toHaveText(['מאוחר']);
  await expect(page.locator('#retry')).toBeHidden();
  expect(site.requests('emess')).toBe(1);
});

test('the video filter narrows to rows with a video and gives every row back in order', async ({ page }) => {
  site.feed('cat', [
    { title: 'א' },
    { title: 'ב', enclosure: { url: MP4, type: 'video/mp4' } },
    { title: 'ג' },
  ]);
  await openChannel(page, 'cat');
  await expect(page.locator('article')).toHaveCount(3);
  const filter = page.locator('#filter');
  await filter.click();
  await expect(filter).toHaveAttribute('aria-pressed', 'true');
  await expect(filter).toHaveText('כל ההודעות');
  await expect(page.locator('article h2')).toHaveText(['ב']);
  await expect(page.locator('article video')).toHaveAttribute('src', MP4);
  await filter.click();
  await expect(filter).toHaveAttribute('aria-pressed', 'false');
  await expect(filter).toHaveText('סרטונים');
  await expect(page.locator('article h2')).toHaveText(['א', 'ב', 'ג']);
});

test('the filter over rows without a video says that none has one', async ({ page }) => {
  site.fail('kore');
  await openChannel(page, 'kore', [{ text: 'בלי סרטון' }]);
  await page.locator('#filter').click();
  await expect(page.locator('#status')).toHaveText(NO_VIDEOS);
  await expect(page.locator('article')).toHaveCount(0);
});

test('two identical items show as one card', async ({ page }) => {
  site.feed('kore', [{ title: 'כפול', description: 'ד' }, { title: 'כפול', description: 'ד' }, { title: 'יחיד' }]);
  await openChannel(page, 'kore');
  await expect(page.locator('article h2')).toHaveText(['כפול', 'יחיד']);
});

test('80 stored rows show as the first 70', async ({ page }) => {
  await holdNews(page);
  const rows = Array.from({ length: 80 }, (_, i) => ({ text: `שורה ${i}` }));
  await openChannel(page, 'kore', rows);
  await expect(page.locator('article')).toHaveCount(70);
  await expect(page.locator('article h2').last()).toHaveText('שורה 69');
});

test('an answer of an empty array counts as a failure', async ({ page }) => {
  // The host never answers an empty array; this is the page's own guard against one.
  await page.route('**/api/news?id=kore', (route) =>
    route.fulfill({ status: 200, contentType: 'application/json', body: '[]' }));
  await openChannel(page, 'kore', [{ text: 'נשאר' }]);
  await expect(page.locator('#status')).toHaveText(STALE);
  await expect(page.locator('article h2')).toHaveText(['נשאר']);
});

test('an unchanged card survives a poll, a new item is put before it', async ({ page }) => {
  await page.clock.install();
  site.feed('gizra', [{ title: 'עם סרטון', enclosure: { url: MP4, type: 'video/mp4' } }]);
  await openChannel(page, 'gizra');
  await expect(page.locator('article video')).toHaveCount(1);
  await page.locator('article video').evaluate((v) => { v.dataset.mark = 'kept'; });
  site.feed('gizra', [{ title: 'חדש' }, { title: 'עם סרטון', enclosure: { url: MP4, type: 'video/mp4' } }]);
  await page.clock.fastForward(60_000);
  await expect(page.locator('article h2')).toHaveText(['חדש', 'עם סרטון']);
  await expect(page.locator('article video')).toHaveAttribute('data-mark', 'kept');
  expect(site.requests('gizra')).toBe(2);
});

test('a played video id opens the privacy-enhanced player; other lengths show no button', async ({ page }) => {
  await holdNews(page);
  await page.route('https://www.youtube-nocookie.com/**', (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<p>player</p>' }));
  await openChannel(page, 'kore', [
    { text: 'עשרה', yt: 'abcdefghij' },
    { text: 'אחד עשר', yt: 'abc_EFG-123' },
    { text: 'שנים עשר', yt: 'abcdefghijkl' },
  ]);
  const cards = page.locator('article');
  await expect(cards.nth(0).locator('button')).toHaveCount(0);
  await expect(cards.nth(2).locator('button')).toHaveCount(0);
  await cards.nth(1).locator('button').click();
  const frame = cards.nth(1).locator('iframe');
  await expect(frame).toHaveAttribute('src', 'https://www.youtube-nocookie.com/embed/abc_EFG-123');
  await expect(frame).toHaveAttribute('title', 'אחד עשר');
  await expect(frame).toHaveAttribute('allow', 'autoplay; fullscreen');
  await expect(cards.nth(1).locator('button')).toHaveCount(0);
});

test('a date line shows only for a stamp the browser parses', async ({ page }) => {
  await holdNews(page);
  await openChannel(page, 'kore', [
    { text: 'תאריך', stamp: '2026-12-15T10:00:00Z' },
    { text: 'שבור', stamp: 'לא תאריך' },
  ]);
  const cards = page.locator('article');
  await expect(cards.nth(0).locator('time')).toHaveAttribute('datetime', '2026-12-15T10:00:00.000Z');
  await expect(cards.nth(1).locator('time')).toHaveCount(0);
});

test('without a fragment, or with an unknown id, the channel is kore', async ({ page }) => {
  site.feed('kore', [{ title: 'מקור ברירת מחדל' }]);
  for (const address of ['news.html', 'news.html#nope']) {
    await page.goto(APP + address);
    await expect(page.locator('#name')).toHaveText('כל רגע');
    await expect(page.locator('article h2')).toHaveText(['מקור ברירת מחדל']);
  }
});

test('bad stored values are ignored and never lost', async ({ page, pageErrors }) => {
  site.fail('kore');
  for (const raw of ['{not json', '{"text":"object"}', '"text"', '[]', '[1,"x",null,{"body":"no text"}]']) {
    await openChannel(page, 'kore', raw);
    await expect(page.locator('#status')).toHaveText(UNAVAILABLE);
    await expect(page.locator('article')).toHaveCount(0);
    expect(await stored(page, 'kore')).toBe(raw);
  }
  expect(pageErrors).toEqual([]);
});

test('hostile rows show as text, and unsafe video addresses are dropped', async ({ page, pageErrors }) => {
  await holdNews(page);
  await openChannel(page, 'kore', [
    { text: '<img src=x onerror="window.ran=1">', body: '<script>window.ran=2</script>' },
    { text: 'http', video: 'http://media.news.example/clip.mp4' },
    { text: 'javascript', video: 'javascript:window.ran=3' },
    { text: 'not a string', video: 42, body: { x: 1 }, stamp: 7, yt: ['abcdefghijk'] },
  ]);
  const cards = page.locator('article');
  await expect(cards).toHaveCount(4);
  await expect(cards.nth(0).locator('h2')).toHaveText('<img src=x onerror="window.ran=1">');
  await expect(cards.nth(0).locator('p')).toHaveText('<script>window.ran=2</script>');
  await expect(page.locator('article img, article script')).toHaveCount(0);
  await expect(page.locator('article video, article button, article time')).toHaveCount(0);
  await expect(cards.nth(3).locator('p')).toHaveCount(0);
  expect(await page.evaluate(() => window.ran)).toBeUndefined();
  expect(pageErrors).toEqual([]);
});

// The page follows the app's theme, and inside the updates screen it is the one header with the
// one Back. (Here, beside the other channel tests, because the news site's ports are one each.)
test.describe('look', () => {
  const LOOK = {
    dark: { page: 'rgb(11, 20, 26)', header: 'rgb(31, 44, 52)', card: 'rgb(32, 44, 51)', text: 'rgb(233, 237, 239)' },
    light: { page: 'rgb(239, 234, 226)', header: 'rgb(255, 255, 255)', card: 'rgb(255, 255, 255)', text: 'rgb(17, 27, 33)' },
  };

  test.beforeEach(() => site.feed('kore', [{ title: 'כותרת', description: 'גוף הידיעה' }]));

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
    // The forum (the host itself stands in for its site, keeping the frame on loopback) keeps the
    // screen's own bar.
    await page.evaluate(() => { SETTINGS.forumSite = location.origin; });
    await page.click('#navChats');
    await page.click('#navUpd');
    await page.locator('#list .row', { hasText: 'Meridot' }).click();
    await expect(page.locator('#updBack')).toBeVisible();
    expect(pageErrors).toEqual([]);
  });
});
