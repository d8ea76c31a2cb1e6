// The persistent store: JSON reads with defaults, whole-value writes, cleared histories, damaged
// stored values of every key, and a full storage that keeps the page working and says so once.
const { test, expect, seed } = require('./harness');
const { stored } = require('./support/stored');

// Fills local storage until it refuses even one more character; returns the filler keys.
async function fillStorage(page) {
  return page.evaluate(() => {
    const keys = [];
    for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
      for (let i = 0; i < 64; i++) {
        const k = 'filler' + keys.length;
        try {
          localStorage.setItem(k, 'x'.repeat(size));
          keys.push(k);
        } catch (_) {
          break;
        }
      }
    }
    return keys;
  });
}

test.describe('store.get and store.set', () => {
  const reads = [
    ['absent key', null, 'dflt', 'dflt'],
    ['bare word, not JSON', 'hello', 'dflt', 'dflt'],
    ['broken JSON', '{"a":', [], []],
    ['JSON null is null', 'null', 'dflt', null],
    ['JSON string', '"שלום"', '', 'שלום'],
    ['JSON false', 'false', true, false],
    ['JSON array', '[1,{"r":"user"}]', [], [1, { r: 'user' }]],
  ];
  for (const [name, raw, def, want] of reads) {
    test(`get: ${name}`, async ({ page }) => {
      const got = await page.evaluate(([raw, def]) => {
        localStorage.removeItem('probe');
        if (raw !== null) localStorage.setItem('probe', raw);
        return store.get('probe', def);
      }, [raw, def]);
      expect(got).toEqual(want);
    });
  }

  test('set stores JSON text, strings with their quotes, and replaces the old value', async ({ page }) => {
    const raw = await page.evaluate(() => {
      store.set('probe', 'a"b');
      const first = localStorage.getItem('probe');
      store.set('probe', [{ r: 'user', text: 'x', t: 1, att: null }]);
      return [first, localStorage.getItem('probe')];
    });
    expect(raw).toEqual(['"a\\"b"', '[{"r":"user","text":"x","t":1,"att":null}]']);
  });

  test('reading from storage that throws gives the default', async ({ page, pageErrors }) => {
    const got = await page.evaluate(() => {
      const orig = Storage.prototype.getItem;
      Storage.prototype.getItem = () => { throw new DOMException('denied', 'SecurityError'); };
      try {
        return store.get('theme', 'dark');
      } finally {
        Storage.prototype.getItem = orig;
      }
    });
    expect(got).toBe('dark');
    expect(pageErrors).toEqual([]);
  });
});

test('the last stored message reads the same as decoding the whole history', async ({ page }) => {
  const m = (text, extra) => ({ r: 'user', text, t: 1, att: null, ...extra });
  const histories = [
    [],
    [m('one')],
    [m('a'), m('b')],
    [m('a'), m('ends with ,{')],
    [m('a'), m('x', { att: { kind: 'text', name: 'n,{', text: 'body ,{' } })],
    [m('a'), { r: 'bot', text: '},{"r":"user","text":"fake"}', t: 2 }],
    [m('a'), {}],
    [m('a'), 5],
    [m('a'), [m('nested')]],
    [m('a'), { r: 'alien', text: 'x' }],
    [m('a'), { r: 'bot', text: 'tail', list: [{ a: 1 }, { b: 2 }] }],
  ];
  const raws = [...histories.map((h) => JSON.stringify(h)), JSON.stringify([m('a'), m('b')], null, 2),
    '{"r":"user"}', '"text"', '[{"r":"user","text":"broken"', ''];
  const got = await page.evaluate((raws) => raws.map((raw) => {
    localStorage.setItem('h_probe', raw);
    let whole = null;
    try {
      const v = JSON.parse(raw);
      if (Array.isArray(v)) whole = [...v].reverse().find(isMessage) || null;
    } catch (_) { /* not JSON: no message */ }
    return [lastStored('probe'), whole];
  }), raws);
  for (const [i, [fast, whole]] of got.entries()) expect(fast, raws[i]).toEqual(whole);
  expect(got[3][0].text).toBe('ends with ,{');
  expect(got[5][0].text).toBe('},{"r":"user","text":"fake"}');
});

test('a cleared chat keeps its key with the value []', async ({ page }) => {
  await seed(page, {
    contacts: JSON.stringify([{ id: '1700000000000', name: 'דנה', phone: '050' }]),
    'h_contact:1700000000000': JSON.stringify([{ r: 'user', text: 'שלום', t: 1, att: null }]),
  });
  await page.evaluate(() => openChat('contact:1700000000000'));
  await expect(page.locator('#msgs .m')).toHaveCount(1);
  await page.click('#dots');
  await page.click('#mClear');
  await expect(page.locator('#msgs .m')).toHaveCount(0);
  expect(await stored(page, 'h_contact:1700000000000')).toEqual([]);
});

test('damaged stored values of every key render with defaults and nothing throws',
  async ({ page, pageErrors }) => {
    await seed(page, {
      contacts: '{"id":"1","name":"not a list"}',
      h_gemini: '"a string, not a history"',
      h_claude: '[1, "two", null, [3], {"r":"alien","text":"x"}, {"r":"user","text":{"x":1},"t":"noon"}]',
      h_community: '[{"r":"bot","who":"__proto__","text":"מי?","t":5}]',
      h_gpt: 'not json',
      k_gpt: '42',
      k_grok: '{"key":"x"}',
      m_claude: '[]',
      deep_gemini: '"yes"',
      draft_gemini: '7',
      last_chat: '{"id":"gemini"}',
      theme: '3',
      comm_skip: '"x"',
      google_profile: '"x"',
    });
    await expect(page.locator('#home')).toHaveClass(/\bon\b/);
    const rows = page.locator('#list .row');
    await expect(rows).toHaveCount(5);
    await expect(rows.nth(0).locator('.ln')).toHaveText('__proto__: מי?');
    await expect(rows.nth(2).locator('.ln')).toHaveText(''); // claude: a user record with a non-text body
    await expect(rows.nth(3).locator('.ln')).toHaveText('הקש כדי להוסיף מפתח API');
    await expect(rows.nth(4).locator('.ln')).toHaveText('הקש כדי להוסיף מפתח API');
    await page.click('#navCalls');
    await expect(page.locator('#list .hint')).toHaveText('אין עדיין היסטוריית שיחות עם גימיני');
    await page.click('#navChats');
    await page.click('#fabBtn');
    await page.fill('#cName', 'נועה');
    await page.fill('#cPhone', '052');
    await page.click('#cSaveBtn');
    await expect(rows).toHaveCount(6);
    await rows.nth(2).click();
    await expect(page.locator('#chat')).toHaveClass(/\bon\b/);
    expect(pageErrors).toEqual([]);
  });

test.describe('a full storage', () => {
  test('a full local storage does not stop a history: the message is kept and nothing is said', async ({ page, pageErrors }) => {
    await seed(page, {
      contacts: JSON.stringify([{ id: '1700000000000', name: 'דנה', phone: '050' }]),
      'h_contact:1700000000000': JSON.stringify([{ r: 'user', text: 'ישן', t: 1, att: null }]),
    });
    await page.evaluate(() => openChat('contact:1700000000000'));
    const fillers = await fillStorage(page);
    expect(fillers.length).toBeGreaterThan(0);

    await page.evaluate(() => sendToContact('', { kind: 'text', name: 'a.txt', text: 'x'.repeat(5000) }));
    await expect(page.locator('#msgs .m')).toHaveCount(2);
    await expect(page.locator('#msgs .m.u').last().locator('.mt svg')).toHaveCount(1);
    expect((await stored(page, 'h_contact:1700000000000')).map((m) => m.text)).toEqual(['ישן', '(קובץ: a.txt)']);
    await expect(page.locator('#storeNote')).toHaveCount(0);

    await page.reload();
    await page.evaluate(() => openChat('contact:1700000000000'));
    await expect(page.locator('#msgs .m')).toHaveCount(2);
    expect(pageErrors).toEqual([]);
  });

  test('the note shows on the home screen too, above everything', async ({ page }) => {
    await seed(page, {});
    await fillStorage(page);
    await page.click('#fabBtn');
    await page.fill('#cName', 'אבא');
    await page.fill('#cPhone', '0501111111');
    await page.click('#cSaveBtn');
    await expect(page.locator('#storeNote')).toBeVisible();
    // The contact was not stored, so the list shows none.
    await expect(page.locator('#list .row')).toHaveCount(5);
    const box = await page.locator('#storeNote').boundingBox();
    const hit = await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).id,
      { x: box.x + box.width / 2, y: box.y + box.height / 2 });
    expect(hit).toBe('storeNote');
  });

  test('blocked storage gets its own wording', async ({ page }) => {
    const text = await page.evaluate(() => {
      const orig = Storage.prototype.setItem;
      Storage.prototype.setItem = () => { throw new DOMException('denied', 'SecurityError'); };
      try {
        store.set('theme', 'light');
      } finally {
        Storage.prototype.setItem = orig;
      }
      return document.getElementById('storeNote').textContent;
    });
    expect(text).toMatch(/האחסון של הדפדפן חסום/);
  });
});
