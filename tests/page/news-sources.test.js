// The user's own news sources on the updates tab, against the real host: adding by feed and by
// site address with the preview first, what is refused and how it is worded, managing the list,
// OPML in and out, the first run with no outlet set, and a damaged sources file kept aside (on a
// host of its own). The sources' news site is a local one, so every add ticks "a source on my own
// network" (the host refuses inside addresses otherwise).
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { test, expect, seed, openApp } = require('./harness');
const { canIsolate, launchBesidePrivateHost } = require('./support/private-host');

let site;
let base;

function xml(text) {
  return String(text).replace(/[<>&"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

function rss(name) {
  const items = [1, 2, 3].map((n) => `<item><title>${xml(name)} ידיעה ${n}</title><description>גוף ${n}</description></item>`);
  return `<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>${xml(name)}</title>${items.join('')}</channel></rss>`;
}

// /feed/<name>: a feed titled <name>; /site/<name>: a page announcing /feed/<name>; /page: a page
// with no feed.
function answer(req, res) {
  const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (path.startsWith('/feed/')) {
    res.writeHead(200, { 'Content-Type': 'application/rss+xml; charset=utf-8' });
    return res.end(rss(path.slice(6)));
  }
  if (path.startsWith('/site/')) {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    const href = '/feed/' + encodeURIComponent(path.slice(6));
    return res.end(`<!DOCTYPE html><html><head><link rel="alternate" type="application/rss+xml" href="${href}"></head><body>site</body></html>`);
  }
  res.writeHead(200, { 'Content-Type': 'text/html' });
  res.end('<!DOCTYPE html><html><head><title>no feed</title></head><body>nothing</body></html>');
}

test.beforeAll(async () => {
  site = http.createServer(answer);
  await new Promise((resolve) => site.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${site.address().port}`;
});

test.afterAll(async () => {
  site.closeAllConnections();
  await new Promise((r) => site.close(r));
});

// Tests share the one host, so they run one after another and each leaves the list empty.
test.describe.configure({ mode: 'serial' });

const listed = (page) => page.evaluate(async () => (await (await fetch('/api/sources')).json()).sources);

test.afterEach(async ({ page }) => {
  await page.evaluate(async () => {
    const { sources } = await (await fetch('/api/sources')).json();
    for (const s of sources) {
      await fetch('/api/sources/' + s.id, { method: 'DELETE', headers: { 'Content-Type': 'application/json' } });
    }
  });
});

async function openUpdates(page) {
  await seed(page, {});
  await page.click('#navUpd');
  await expect(page.getByRole('button', { name: 'הוספת מקור' })).toBeVisible();
}

async function openAdd(page) {
  await page.getByRole('button', { name: 'הוספת מקור' }).click();
  const sheet = page.getByRole('dialog', { name: 'הוספת מקור חדשות' });
  await expect(sheet).toBeVisible();
  return sheet;
}

async function check(sheet, address, inside = true) {
  await sheet.getByLabel('כתובת האתר או הערוץ').fill(address);
  if (inside) await sheet.getByLabel('מקור ברשת שלי (שרת בבית או במשרד)').check();
  await sheet.getByRole('button', { name: 'בדיקה' }).click();
}

test('a feed address is previewed, added, shown in the rail and opened as a channel', async ({ page, pageErrors }) => {
  await openUpdates(page);
  const sheet = await openAdd(page);
  await expect(sheet.getByLabel('כתובת האתר או הערוץ')).toBeFocused();
  await check(sheet, `${base}/feed/${encodeURIComponent('חדשות הבית')}`);
  await expect(sheet.locator('h4')).toHaveText('חדשות הבית');
  await expect(sheet.locator('li')).toHaveText(['חדשות הבית ידיעה 1', 'חדשות הבית ידיעה 2', 'חדשות הבית ידיעה 3']);
  expect(await listed(page)).toEqual([]);
  await sheet.getByRole('button', { name: 'הוספה' }).click();
  await expect(sheet).toHaveCount(0);
  const button = page.locator('.newsSources button.userSource');
  await expect(button).toHaveAccessibleName('חדשות הבית');
  await expect(page.locator('.newsSources button:not(.userSource)')).toHaveCount(5);

  await button.click();
  const frame = page.locator('#updFrame iframe');
  const id = (await listed(page))[0].id;
  await expect(frame).toHaveAttribute('src', `news.html#${id}`);
  const channel = page.frameLocator('#updFrame iframe');
  await expect(channel.locator('#name')).toHaveText('חדשות הבית');
  await expect(channel.locator('article h2').first()).toHaveText('חדשות הבית ידיעה 1');

  // Kept by the host, not by this browser profile.
  await seed(page, {});
  await page.click('#navUpd');
  await expect(page.locator('.newsSources button.userSource')).toHaveAccessibleName('חדשות הבית');
  expect(pageErrors).toEqual([]);
});

test('a site address is added through the feed it announces, under the name the user gives', async ({ page }) => {
  await openUpdates(page);
  const sheet = await openAdd(page);
  await check(sheet, `${base}/site/${encodeURIComponent('האתר')}`);
  await expect(sheet.locator('h4')).toHaveText('האתר');
  await sheet.getByLabel('שם המקור').fill('האתר שלי');
  await sheet.getByRole('button', { name: 'הוספה' }).click();
  await expect(page.locator('.newsSources button.userSource')).toHaveAccessibleName('האתר שלי');
  const [source] = await listed(page);
  expect(source.address).toBe(`${base}/feed/${encodeURIComponent('האתר')}`);
});

test('bad input is refused with a Hebrew message and nothing is stored', async ({ page }) => {
  await openUpdates(page);
  const sheet = await openAdd(page);
  const cases = [
    ['', true, 'יש להזין כתובת של אתר או של ערוץ RSS.'],
    ['not a url', true, 'זו אינה כתובת אינטרנט. יש להזין כתובת מלאה, למשל https://example.com/feed.'],
    ['javascript:alert(1)', true, 'אפשר להוסיף רק כתובות שמתחילות ב־http או ב־https.'],
    ['file:///etc/passwd', true, 'אפשר להוסיף רק כתובות שמתחילות ב־http או ב־https.'],
    ['ftp://127.0.0.1/feed', true, 'אפשר להוסיף רק כתובות שמתחילות ב־http או ב־https.'],
    [`${base}/feed/inside`, false, 'זו כתובת ברשת הפנימית. אם המקור נמצא ברשת שלך, יש לסמן "מקור ברשת שלי" ולנסות שוב.'],
    [`${base}/page`, true, 'בכתובת הזו לא נמצא ערוץ RSS או Atom.'],
    ['https://a.example/' + 'a'.repeat(2982), true, 'הכתובת ארוכה מדי: עד 2,048 תווים.'],
  ];
  const inside = sheet.getByLabel('מקור ברשת שלי (שרת בבית או במשרד)');
  for (const [address, tick, message] of cases) {
    await sheet.getByLabel('כתובת האתר או הערוץ').fill(address);
    await inside.setChecked(tick);
    await sheet.getByRole('button', { name: 'בדיקה' }).click();
    await expect(sheet.getByRole('alert')).toHaveText(message);
    await expect(sheet.getByRole('button', { name: 'הוספה' })).toBeHidden();
  }
  expect(await listed(page)).toEqual([]);
});

const focusedLabel = (page) => page.evaluate(() => document.activeElement.getAttribute('aria-label'));

test('sources are renamed, reordered and removed from the manage sheet, focus staying on the row', async ({ page }) => {
  await openUpdates(page);
  for (const name of ['אלף', 'בית', 'גימל']) {
    const sheet = await openAdd(page);
    await check(sheet, `${base}/feed/${encodeURIComponent(name)}`);
    await sheet.getByRole('button', { name: 'הוספה' }).click();
    await expect(sheet).toHaveCount(0);
  }
  const rail = page.locator('.newsSources button.userSource');
  await expect(rail).toHaveText([/אלף/, /בית/, /גימל/]);
  await page.getByRole('button', { name: 'ניהול המקורות' }).click();
  const sheet = page.getByRole('dialog', { name: 'ניהול מקורות החדשות' });
  const announcer = page.locator('#announcer');

  // Each change redraws the list; focus lands on a control of the row it concerns, never the body.
  page.once('dialog', (d) => d.accept('אלף החדש'));
  await sheet.getByRole('button', { name: 'שינוי השם של אלף' }).click();
  await expect(sheet.getByRole('button', { name: 'שינוי השם של אלף החדש' })).toBeFocused();
  await expect(announcer).toHaveText('שם המקור אלף שונה ל־אלף החדש.');

  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  await expect(sheet.getByRole('button', { name: 'העברת אלף החדש למטה' })).toBeFocused();
  await expect(announcer).toHaveText('המקור אלף החדש הועבר למקום 2 מתוך 3.');
  await expect(rail).toHaveText([/בית/, /אלף החדש/, /גימל/]);
  await page.keyboard.press('Enter');
  await expect(announcer).toHaveText('המקור אלף החדש הועבר למקום 3 מתוך 3.');
  // At the bottom its down arrow is disabled: focus takes the row's up arrow.
  await expect(sheet.getByRole('button', { name: 'העברת אלף החדש למטה' })).toBeDisabled();
  await expect(sheet.getByRole('button', { name: 'העברת אלף החדש למעלה' })).toBeFocused();

  const removals = [
    // The removed row's place is taken by the next one.
    ['בית', 'הסרת גימל', [/גימל/, /אלף החדש/]],
    // The last row removed: the row before it.
    ['אלף החדש', 'הסרת גימל', [/גימל/]],
  ];
  for (const [title, focused, left] of removals) {
    page.once('dialog', (d) => d.accept());
    await sheet.getByRole('button', { name: 'הסרת ' + title }).click();
    await expect(sheet.getByRole('button', { name: 'הסרת ' + title })).toHaveCount(0);
    expect(await focusedLabel(page)).toBe(focused);
    await expect(announcer).toHaveText(`המקור ${title} הוסר.`);
    await expect(rail).toHaveText(left);
  }
  // The last one removed: the sheet's close button.
  page.once('dialog', (d) => d.accept());
  await sheet.getByRole('button', { name: 'הסרת גימל' }).click();
  await expect(sheet.getByText('אין עדיין מקורות שהוספת.')).toBeVisible();
  await expect(sheet.getByRole('button', { name: 'סגירה' })).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(rail).toHaveCount(0);
  expect(await listed(page)).toEqual([]);
});

// A reader's export as readers write them: folders of feeds, the same feed in two folders, a
// feed without an address.
function readerExport() {
  const feed = (name, title = name) => `<outline text="${xml(title)}" title="${xml(title)}" type="rss" xmlUrl="${base}/feed/${encodeURIComponent(name)}" htmlUrl="${base}/"/>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<opml version="1.0">
  <head><title>Subscriptions</title></head>
  <body>
    <outline text="חדשות" title="חדשות">
      ${feed('ראשון')}
      <outline text="עמוק">${feed('שני')}</outline>
      ${feed('שלישי')}
    </outline>
    <outline text="טכנולוגיה">
      ${feed('ראשון', 'ראשון שוב')}
      <outline text="שבור" type="rss" xmlUrl=""/>
    </outline>
  </body>
</opml>`;
}

async function importFile(page, trigger, name, text) {
  const chooser = page.waitForEvent('filechooser');
  await trigger.click();
  await (await chooser).setFiles({ name, mimeType: 'text/x-opml', buffer: Buffer.from(text) });
}

test('an OPML export is imported as the user keeps it, and exporting then importing gives the same list', async ({ page }) => {
  await openUpdates(page);
  await importFile(page, page.getByRole('button', { name: 'ייבוא OPML' }), 'reader.opml', readerExport());
  const sheet = page.getByRole('dialog', { name: 'ייבוא מקורות מקובץ OPML' });
  await expect(sheet.getByText('נמצאו 3 ערוצים חדשים. 1 רשומות ללא כתובת תקינה לא ייובאו.')).toBeVisible();
  await expect(sheet.getByRole('checkbox', { name: 'שני' })).toBeChecked();
  await sheet.getByRole('checkbox', { name: 'שני' }).uncheck();
  await sheet.getByRole('checkbox', { name: 'המקורות ברשת שלי (שרתים בבית או במשרד)' }).check();
  await sheet.getByRole('button', { name: 'הוספת המקורות שנבחרו' }).click();
  await expect(sheet.getByRole('status')).toHaveText('נוספו 2 מתוך 2 המקורות שנבחרו.');
  await page.keyboard.press('Escape');
  const kept = (await listed(page)).map((s) => [s.title, s.address]);
  expect(kept).toEqual([['ראשון', `${base}/feed/${encodeURIComponent('ראשון')}`],
    ['שלישי', `${base}/feed/${encodeURIComponent('שלישי')}`]]);

  await page.getByRole('button', { name: 'ניהול המקורות' }).click();
  const manage = page.getByRole('dialog', { name: 'ניהול מקורות החדשות' });
  const download = page.waitForEvent('download');
  await manage.getByRole('button', { name: 'ייצוא לקובץ OPML' }).click();
  const file = await (await download).path();
  const exported = require('fs').readFileSync(file, 'utf8');
  expect(exported).toContain('<opml version="2.0">');
  expect((await download).suggestedFilename()).toBe('vezizov-ai-sources.opml');

  await page.evaluate(async () => {
    const { sources } = await (await fetch('/api/sources')).json();
    for (const s of sources) {
      await fetch('/api/sources/' + s.id, { method: 'DELETE', headers: { 'Content-Type': 'application/json' } });
    }
  });
  await importFile(page, manage.getByRole('button', { name: 'ייבוא מקובץ OPML' }), 'back.opml', exported);
  const again = page.getByRole('dialog', { name: 'ייבוא מקורות מקובץ OPML' });
  await again.getByRole('checkbox', { name: 'המקורות ברשת שלי (שרתים בבית או במשרד)' }).check();
  await again.getByRole('button', { name: 'הוספת המקורות שנבחרו' }).click();
  await expect(again.getByRole('status')).toHaveText('נוספו 2 מתוך 2 המקורות שנבחרו.');
  expect((await listed(page)).map((s) => [s.title, s.address])).toEqual(kept);
});

test('a file that is not OPML is refused and nothing is added', async ({ page }) => {
  await openUpdates(page);
  await importFile(page, page.getByRole('button', { name: 'ייבוא OPML' }), 'notes.txt', 'not <opml');
  await expect(page.getByRole('alert').filter({ hasText: 'OPML' })).toHaveText('הקובץ אינו קובץ OPML שאפשר לקרוא.');
  expect(await listed(page)).toEqual([]);
});

test('on a first run with no outlet set, the tab invites the user to add a source or import a list', async ({ page }) => {
  // The host as built with placeholder outlets: it lists none of its fixed sources.
  await page.route('**/api/sources', async (route) => {
    if (route.request().method() !== 'GET') return route.continue();
    const res = await route.fetch();
    const list = await res.json();
    await route.fulfill({ response: res, json: { ...list, builtIn: [] } });
  });
  await seed(page, {});
  await page.click('#navUpd');
  await expect(page.getByText('עדיין אין כאן מקורות חדשות.', { exact: false })).toBeVisible();
  await expect(page.locator('.newsSources button')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'ייבוא OPML' })).toBeVisible();
});

test('a sources file the host cannot read is kept aside under a new name, and the tab says so', async ({}) => {
  test.skip(!canIsolate(), 'needs a network namespace for a host of its own');
  // A host of its own, started over a configuration folder whose sources file is damaged.
  const config = fs.mkdtempSync(path.join(os.tmpdir(), 'vezizov-config-'));
  const folder = path.join(config, 'vezizov-ai');
  const damaged = '{"version":1,"sources":[{"id":"u1","title":"חצי';
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'sources.json'), damaged);
  const { browser, close } = await launchBesidePrivateHost(config);
  try {
    const errors = [];
    const violations = [];
    const page = await openApp(await browser.newContext(), errors, violations);
    await seed(page, {});
    await page.click('#navUpd');
    const kept = path.join(folder, 'sources.json.unreadable-1');
    await expect(page.locator('.newsStrip .unsetNotice').filter({ hasText: 'נשמר בצד' })).toHaveText(
      `קובץ המקורות השמור לא היה קריא, ולכן נשמר בצד בשם ${kept}. הרשימה מתחילה מחדש; הקובץ הישן לא נמחק.`);
    await expect(page.locator('.newsSources button.userSource')).toHaveCount(0);
    // The damaged bytes are kept as they were, and nothing took the file's place.
    expect(fs.readFileSync(kept, 'utf8')).toBe(damaged);
    expect(fs.readdirSync(folder)).toEqual(['sources.json.unreadable-1']);
    expect(errors).toEqual([]);
    expect(violations).toEqual([]);
  } finally {
    await close();
    fs.rmSync(config, { recursive: true, force: true });
  }
});
