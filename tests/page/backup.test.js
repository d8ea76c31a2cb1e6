// The backup file: every chat, attachment, contact and setting goes out and comes back into a
// fresh profile the same, byte for byte; keys only when asked, and then said plainly; a second
// import adds nothing; a file that is not a whole backup of a version this page reads is refused
// with its reason and changes nothing. The setup dialog shows the storage in use.
const fs = require('fs');
const crypto = require('crypto');
const { test, expect, seed, openApp } = require('./harness');
const { stored } = require('./support/stored');

const json = (v) => JSON.stringify(v);
const T0 = Date.UTC(2026, 0, 5, 9, 0);
const CONTACT = 'contact:1700000000000';
const KEY = 'AIza-backup-test-key-0042';
// Bytes of every value, so that a change anywhere in them shows.
const IMAGE = crypto.randomBytes(300 * 1024).toString('base64');
const PDF = Buffer.from('%PDF-1.4\n%\xe2\xe3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF', 'latin1').toString('base64');

const HISTORIES = {
  gemini: [
    { r: 'user', text: 'שלום', t: T0, att: null },
    { r: 'bot', text: '**היי**, מה שלומך?', t: T0 + 2000, apk: false },
  ],
  [CONTACT]: [
    { r: 'user', text: '(קובץ: a.png)', t: T0 + 3000, att: { kind: 'image', mime: 'image/png', data: IMAGE, name: 'a.png' } },
    { r: 'user', text: '(קובץ: d.pdf)', t: T0 + 4000, att: { kind: 'file', mime: 'application/pdf', data: PDF, name: 'd.pdf' } },
    { r: 'user', text: 'טקסט', t: T0 + 5000, att: { kind: 'text', name: 'n.txt', text: 'שורה' } },
  ],
  community: [
    { r: 'user', text: 'לכולם', t: T0 + 6000, att: null },
    { r: 'bot', who: 'claude', text: 'שלום לכולם', t: T0 + 7000 },
  ],
};
const SETTINGS = {
  contacts: [{ id: '1700000000000', name: 'דנה', phone: '' }],
  theme: 'light',
  favourites: ['gemini', CONTACT],
  m_gemini: 'gemini-2.5-flash',
  draft_claude: 'טיוטה שלא נשלחה',
  deep_gpt: true,
};

function profileA() {
  const entries = { k_gemini: json(KEY) };
  for (const [k, v] of Object.entries(SETTINGS)) entries[k] = json(v);
  for (const [chat, h] of Object.entries(HISTORIES)) entries['h_' + chat] = json(h);
  return entries;
}

// Every old history key moved into the database.
async function settled(page) {
  await expect.poll(() => page.evaluate(() =>
    Object.keys(localStorage).filter((k) => k.startsWith('h_')))).toEqual([]);
}

async function openStorage(page) {
  if (!(await page.locator('#setup').evaluate((d) => d.open))) await page.click('#openPerm');
  await expect(page.locator('#backupBox')).toBeVisible();
}

async function exportFrom(page, withKeys) {
  await openStorage(page);
  await page.locator('#exportKeys').setChecked(withKeys);
  const [dl] = await Promise.all([page.waitForEvent('download'), page.click('#exportBackup')]);
  const file = test.info().outputPath(withKeys ? 'with-keys.jsonl' : 'backup.jsonl');
  await dl.saveAs(file);
  expect(dl.suggestedFilename()).toMatch(/^vezizov-backup-\d{4}-\d\d-\d\d\.jsonl$/);
  return file;
}

// Imports `file` and answers the line that says how it ended.
async function importInto(page, file) {
  await openStorage(page);
  const status = page.locator('#backupStatus');
  await status.evaluate((p) => { p.textContent = ''; });
  await page.setInputFiles('#importFile', file);
  await expect(status).toHaveText(/^(?!קורא את קובץ הגיבוי)\S/, { timeout: 30000 });
  return status.textContent();
}

async function freshProfile(browser, pageErrors) {
  const context = await browser.newContext();
  const page = await openApp(context, pageErrors);
  await seed(page, {});
  return page;
}

async function histories(page) {
  const out = {};
  for (const chat of Object.keys(HISTORIES)) out[chat] = await stored(page, 'h_' + chat);
  return out;
}

test('export then import into a fresh profile gives the same chats, attachments byte for byte, contacts and settings, and no keys', async ({ page, browser, pageErrors }) => {
  // Two profiles, an export and one or two imports.
  test.setTimeout(120000);
  await seed(page, profileA());
  await settled(page);
  const file = await exportFrom(page, false);
  await expect(page.locator('#backupStatus')).toHaveText(
    'הגיבוי נשמר: 3 שיחות, 7 הודעות, 2 קבצים מצורפים. מפתחות ה-API לא נכללו.');
  expect(fs.readFileSync(file, 'utf8')).not.toContain(KEY);

  const fresh = await freshProfile(browser, pageErrors);
  expect(await importInto(fresh, file)).toBe(
    'הייבוא הסתיים: נוספו 7 הודעות ב-3 שיחות; נוספו 1 אנשי קשר, 4 הגדרות.');
  expect(await histories(fresh)).toEqual(HISTORIES);
  for (const [k, v] of Object.entries(SETTINGS)) expect(await stored(fresh, k)).toEqual(v);
  expect(await fresh.evaluate(() => hasKey('gemini'))).toBe(false);
  // The imported chats are on the home list at once.
  await expect(fresh.locator(`#list .row[data-chat="${CONTACT}"]`)).toBeVisible();
  expect(pageErrors).toEqual([]);
});

test('keys go only when ticked, the file is said to hold them in the clear, and they arrive sealed', async ({ page, browser, pageErrors }) => {
  // Two profiles, an export and one or two imports.
  test.setTimeout(120000);
  await seed(page, profileA());
  await settled(page);
  const file = await exportFrom(page, true);
  await expect(page.locator('#backupStatus')).toContainText(
    'הקובץ כולל את מפתחות ה-API שלך כטקסט גלוי: כל מי שיקבל אותו יוכל להשתמש בהם.');
  expect(fs.readFileSync(file, 'utf8')).toContain(KEY);

  const fresh = await freshProfile(browser, pageErrors);
  expect(await importInto(fresh, file)).toContain('ו-1 מפתחות API.');
  expect(await fresh.evaluate(() => loadKey('gemini'))).toBe(KEY);
  expect(await stored(fresh, 'k_gemini')).toMatch(/^aesgcm1:/);
  expect(pageErrors).toEqual([]);
});

test('an import merges by time into a profile with its own messages, and a second adds nothing', async ({ page, browser, pageErrors }) => {
  // Two profiles, an export and one or two imports.
  test.setTimeout(120000);
  await seed(page, profileA());
  await settled(page);
  const file = await exportFrom(page, false);

  const other = await freshProfile(browser, pageErrors);
  const own = { r: 'user', text: 'משלי', t: T0 + 1000, att: null };
  await seed(other, {
    h_gemini: json([own]),
    [`h_${CONTACT}`]: json([HISTORIES[CONTACT][0]]),
    contacts: json([{ id: '9', name: 'רון', phone: '' }]),
    m_gemini: json('gemini-2.5-pro'),
  });
  await settled(other);
  expect(await importInto(other, file)).toBe('הייבוא הסתיים: נוספו 6 הודעות ב-3 שיחות ' +
    '(1 הודעות כבר היו כאן ולא שוכפלו); נוספו 1 אנשי קשר, 3 הגדרות.');
  const merged = {
    ...HISTORIES,
    gemini: [HISTORIES.gemini[0], own, HISTORIES.gemini[1]],
  };
  expect(await histories(other)).toEqual(merged);
  // The theme follows the backup at once; settings the profile has of its own stay.
  expect(await stored(other, 'theme')).toBe('light');
  await expect(other.locator('html')).toHaveAttribute('data-theme', 'light');
  expect(await stored(other, 'm_gemini')).toBe('gemini-2.5-pro');
  expect((await stored(other, 'contacts')).map((c) => c.name)).toEqual(['רון', 'דנה']);

  expect(await importInto(other, file)).toBe('הייבוא הסתיים: נוספו 0 הודעות ב-0 שיחות ' +
    '(7 הודעות כבר היו כאן ולא שוכפלו); נוספו 0 אנשי קשר, 0 הגדרות.');
  expect(await histories(other)).toEqual(merged);
  expect(pageErrors).toEqual([]);
});

test('a file that is not a whole backup this version reads is refused with its reason and changes nothing', async ({ page, browser, pageErrors }) => {
  test.setTimeout(120000);
  await seed(page, profileA());
  await settled(page);
  const whole = fs.readFileSync(await exportFrom(page, false));
  const lines = whole.toString('utf8').split('\n');
  const write = (name, bytes) => {
    const file = test.info().outputPath(name);
    fs.writeFileSync(file, bytes);
    return file;
  };
  const huge = test.info().outputPath('huge.jsonl');
  fs.closeSync(fs.openSync(huge, 'w'));
  fs.truncateSync(huge, 200 * 1024 * 1024);

  const NOT_OURS = 'הקובץ שנבחר אינו קובץ גיבוי של Vezizov AI. לא שונה דבר.';
  const DAMAGED = 'קובץ הגיבוי קטוע או פגום (אולי ההורדה או ההעתקה שלו לא הושלמו). לא שונה דבר.';
  const cases = [
    ['an image', write('a.png', Buffer.from(IMAGE, 'base64')), NOT_OURS],
    ['another program\'s JSON', write('other.json', json({ format: 'other', version: 1 })), NOT_OURS],
    ['an empty file', write('empty.jsonl', ''), NOT_OURS],
    ['cut inside a line', write('cut.jsonl', whole.subarray(0, Math.floor(whole.length * 0.6))), DAMAGED],
    ['cut before its end record', write('no-end.jsonl', lines.slice(0, -2).join('\n') + '\n'), DAMAGED],
    ['a message line damaged', write('bad-line.jsonl', lines.map((l, i) => (i === 4 ? l.replace('"m":', '"x":') : l)).join('\n')), DAMAGED],
    ['from a newer version', write('newer.jsonl', lines.map((l, i) => (i === 0 ? l.replace('"version":1', '"version":2') : l)).join('\n')),
      'קובץ הגיבוי נוצר בגרסה חדשה יותר של Vezizov AI (תבנית 2, וכאן 1). עדכנו את האפליקציה ונסו שוב. לא שונה דבר.'],
    ['of 200 MB', huge, 'הקובץ גדול מדי לייבוא (200 MB; לכל היותר 160 MB). לא שונה דבר.'],
  ];

  // A profile with one message of its own: whatever a refused file brought would show.
  const fresh = await freshProfile(browser, pageErrors);
  await seed(fresh, { h_gemini: json([{ r: 'user', text: 'רק כאן', t: T0 + 9000, att: null }]) });
  await settled(fresh);
  const before = { storage: await fresh.evaluate(() => ({ ...localStorage })), chats: await histories(fresh) };
  for (const [what, file, reason] of cases) {
    expect(await importInto(fresh, file), what).toBe(reason);
    expect(await fresh.evaluate(() => ({ ...localStorage })), what).toEqual(before.storage);
    expect(await histories(fresh), what).toEqual(before.chats);
  }
  expect(pageErrors).toEqual([]);
});

test('the setup dialog shows the storage in use, its quota and whether it is kept', async ({ page }) => {
  await seed(page, profileA());
  await openStorage(page);
  await expect(page.locator('#storageUse')).toHaveText(/^בשימוש \S*[\d.]+ (MB|GB)\S* מתוך \S*[\d.]+ (MB|GB)\S* \((פחות מ-)?\S*[\d.]+%\S*\)$/);
  await expect(page.locator('#storageKept')).toHaveText(/^האחסון (קבוע|אינו קבוע)/);
});
