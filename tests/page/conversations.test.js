// Conversations in the page's database: far more than local storage holds survives a reload,
// a refused write is marked with a retry and said once, old local-storage histories move whole
// and only once, and two tabs see each other's messages.
const { test, expect, seed } = require('./harness');
const { stored } = require('./support/stored');

const CONTACT = 'contact:1700000000000';
const CONTACTS = JSON.stringify([{ id: '1700000000000', name: 'דנה', phone: '' }]);
const json = (v) => JSON.stringify(v);

// Makes every write transaction of the page's database abort while window.failWrites is set.
function abortWritesOnFlag() {
  const open = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
    const tx = open.call(this, names, mode, ...rest);
    if (mode === 'readwrite' && window.failWrites) queueMicrotask(() => tx.abort());
    return tx;
  };
}

test('fifty megabytes of images, far past local storage, are all there after a reload', async ({ page, pageErrors }) => {
  test.setTimeout(240000);
  await seed(page, { contacts: CONTACTS });
  await page.evaluate((id) => openChat(id), CONTACT);
  // Ten images of 5 MB, each of its own bytes; the page keeps a short digest of each to compare.
  const sums = await page.evaluate(() => {
    const digest = (b64) => b64.length + ':' + b64.slice(0, 24) + b64.slice(-24);
    const out = [];
    for (let i = 0; i < 10; i++) {
      const bytes = new Uint8Array(5 * 1024 * 1024);
      for (let j = 0; j < bytes.length; j++) bytes[j] = (j * 31 + i * 7) & 255;
      let bin = '';
      for (let j = 0; j < bytes.length; j += 0x8000) bin += String.fromCharCode(...bytes.subarray(j, j + 0x8000));
      const data = btoa(bin);
      out.push(digest(data));
      sendToContact('תמונה ' + i, { kind: 'image', mime: 'image/png', data, name: `p${i}.png` });
    }
    return out;
  });
  await expect(page.locator('#msgs .m.u .mt svg')).toHaveCount(10, { timeout: 120000 });
  await page.reload();
  await page.evaluate((id) => openChat(id), CONTACT);
  await expect(page.locator('#msgs .m.u')).toHaveCount(10, { timeout: 60000 });
  const kept = await page.evaluate((id) => hist[id].map((m) =>
    [m.text, m.att.data.length + ':' + m.att.data.slice(0, 24) + m.att.data.slice(-24)]), CONTACT);
  expect(kept).toEqual(sums.map((s, i) => ['תמונה ' + i, s]));
  expect(pageErrors).toEqual([]);
});

test('a refused write marks the message without a tick, says so once, and its retry saves it', async ({ page, pageErrors }) => {
  await page.addInitScript(abortWritesOnFlag);
  await seed(page, { contacts: CONTACTS });
  await page.evaluate((id) => openChat(id), CONTACT);
  await page.evaluate(() => { window.failWrites = true; });
  await page.evaluate(() => { sendToContact('ראשונה'); sendToContact('שנייה'); });

  const mine = page.locator('#msgs .m.u');
  await expect(mine).toHaveCount(2);
  await expect(mine.locator('.unsaved')).toHaveCount(2);
  await expect(mine.locator('.mt svg')).toHaveCount(0);
  await expect(page.locator('#msgs .m.err')).toHaveCount(1);
  await expect(page.locator('#msgs .m.err')).toContainText('לא נשמרה');
  expect(await stored(page, 'h_' + CONTACT)).toBe(null);
  await page.evaluate(() => sendToContact('שלישית'));
  await expect(mine.locator('.unsaved')).toHaveCount(3);
  await expect(page.locator('#msgs .m.err')).toHaveCount(1);

  await page.evaluate(() => { window.failWrites = false; });
  await mine.first().locator('.unsaved').click();
  await expect(mine.locator('.unsaved')).toHaveCount(0);
  await expect(mine.locator('.mt svg')).toHaveCount(3);
  expect((await stored(page, 'h_' + CONTACT)).map((m) => m.text)).toEqual(['ראשונה', 'שנייה', 'שלישית']);
  await page.reload();
  await page.evaluate((id) => openChat(id), CONTACT);
  await expect(mine).toHaveCount(3);
  expect(pageErrors).toEqual([]);
});

test.describe('moving histories out of local storage', () => {
  const T0 = Date.UTC(2026, 0, 2, 10, 0);
  const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
  const PDF = Buffer.from('%PDF-1.4\n%\xe2\xe3\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF', 'latin1').toString('base64');
  const FIXTURE = {
    h_gemini: [
      { r: 'user', text: 'תמונה', t: T0, att: { kind: 'image', mime: 'image/png', data: PNG, name: 'a.png' } },
      { r: 'bot', text: 'ראיתי', t: T0 + 1, apk: false },
      { r: 'user', text: '', t: T0 + 2, att: { kind: 'image', mime: 'image/png', data: PNG, name: 'sticker.png', sticker: true } },
      { r: 'user', text: '(קובץ מצורף: d.pdf)', t: T0 + 3, att: { kind: 'file', mime: 'application/pdf', data: PDF, name: 'd.pdf' } },
      { r: 'user', text: 'טקסט', t: T0 + 4, att: { kind: 'text', name: 'n.txt', text: 'שורה' } },
      { r: 'bot', text: 'שלום', t: T0 + 5 },
    ],
    h_community: [
      { r: 'user', text: 'לכולם', t: T0, att: null },
      { r: 'bot', who: 'grok', text: 'היי', t: T0 + 1 },
      { r: 'bot', who: 'claude', text: 'שלום', t: T0 + 2 },
    ],
  };
  const seeded = () => Object.fromEntries(Object.entries(FIXTURE).map(([k, v]) => [k, json(v)]));
  const oldKeys = (page) => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('h_')));

  test('every message moves whole and the old keys go', async ({ page, pageErrors }) => {
    await seed(page, seeded());
    await expect.poll(() => oldKeys(page)).toEqual([]);
    for (const [key, want] of Object.entries(FIXTURE)) expect(await stored(page, key)).toEqual(want);
    expect(pageErrors).toEqual([]);
  });

  test('a move cut short before the old key went is repeated and leaves one copy', async ({ page }) => {
    await seed(page, seeded());
    await expect.poll(() => oldKeys(page)).toEqual([]);
    // As if the page closed after the database took the history and before the key was removed.
    await page.evaluate((e) => { for (const [k, v] of Object.entries(e)) localStorage.setItem(k, v); }, seeded());
    await page.reload();
    await expect.poll(() => oldKeys(page)).toEqual([]);
    for (const [key, want] of Object.entries(FIXTURE)) expect(await stored(page, key)).toEqual(want);
  });
});

test('two tabs writing to one chat at once each show both messages', async ({ page, context }) => {
  await seed(page, { contacts: CONTACTS });
  const other = await context.newPage();
  await other.goto(page.url());
  for (const p of [page, other]) await p.evaluate((id) => openChat(id), CONTACT);
  await Promise.all([
    page.evaluate(() => sendToContact('מהראשון')),
    other.evaluate(() => sendToContact('מהשני')),
  ]);
  for (const p of [page, other]) {
    await expect(p.locator('#msgs .m.u')).toHaveCount(2);
    await expect.poll(() => p.evaluate((id) => hist[id].map((m) => m.text).sort(), CONTACT))
      .toEqual(['מהראשון', 'מהשני']);
  }
  expect((await stored(page, 'h_' + CONTACT)).length).toBe(2);
});
