// Mixed-direction text: each piece whose direction differs from its line reads in its own order.
// Checked on the rendered text, from the screen position of every character: a left-to-right
// piece has its characters' x positions rising, a right-to-left one falling.
const { test, expect, seed } = require('./harness');

const SERVICE_ERROR = 'Incorrect API key provided: sk-te****';

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

// The centre x of every non-blank character of the first occurrence of `piece` in the element
// the selector names, from the layout of its text nodes.
async function xsOf(page, selector, piece) {
  return page.locator(selector).first().evaluate((el, p) => {
    const nodes = [];
    const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) nodes.push(n);
    const full = nodes.map((n) => n.data).join('');
    const start = full.indexOf(p);
    if (start < 0) return null;
    const xs = [];
    let base = 0;
    for (const n of nodes) {
      for (let i = 0; i < n.data.length; i++) {
        const at = base + i;
        if (at < start || at >= start + p.length || /\s/.test(n.data[i])) continue;
        const r = document.createRange();
        r.setStart(n, i);
        r.setEnd(n, i + 1);
        const box = r.getBoundingClientRect();
        xs.push(box.left + box.width / 2);
      }
      base += n.data.length;
    }
    return xs;
  }, piece);
}

const rising = (xs) => xs.every((x, i) => i === 0 || x > xs[i - 1]);
const falling = (xs) => xs.every((x, i) => i === 0 || x < xs[i - 1]);

// Reads `pieces` on one line: each in its own order, and the pieces one after another from the
// right (`line` 'rtl') or from the left.
async function expectReading(page, selector, pieces, line) {
  const spans = [];
  for (const [text, dir] of pieces) {
    const xs = await xsOf(page, selector, text);
    expect(xs, `"${text}" in ${selector}`).not.toBeNull();
    expect(dir === 'ltr' ? rising(xs) : falling(xs), `"${text}" reads ${dir}: ${xs}`).toBe(true);
    spans.push([Math.min(...xs), Math.max(...xs)]);
  }
  for (let i = 1; i < spans.length; i++) {
    const ok = line === 'rtl' ? spans[i][1] < spans[i - 1][0] : spans[i][0] > spans[i - 1][1];
    expect(ok, `"${pieces[i][0]}" follows "${pieces[i - 1][0]}" in a ${line} line`).toBe(true);
  }
}

test('a contact number in the chat header subtitle reads left to right', async ({ page }) => {
  await seed(page, { contacts: JSON.stringify([{ id: '17', name: 'דנה', phone: '+972-50-123-4567' }]) });
  await page.evaluate(() => openChat('contact:17'));
  await expect(page.locator('#csub')).toHaveText('+972-50-123-4567');
  await expectReading(page, '#csub', [['+972-50-123-4567', 'ltr']], 'rtl');
});

test('a service message keeps its own order on its line below the Hebrew error line', async ({ page }) => {
  await page.route((url) => new URL(url).pathname === '/v1/chat/completions', (route) => route.fulfill({
    status: 401, contentType: 'application/json', body: JSON.stringify({ error: { message: SERVICE_ERROR } }),
  }));
  await page.evaluate(async () => { await saveKey('gpt', 'sk-test'); openChat('gpt'); });
  await page.locator('#inp').fill('שלום');
  await page.locator('#send').click();
  await expect(page.locator('#msgs .m.err')).toContainText(SERVICE_ERROR);
  await expectReading(page, '#msgs .m.err', [['המפתח נדחה', 'rtl']], 'rtl');
  await expectReading(page, '#msgs .m.err', [[SERVICE_ERROR, 'ltr']], 'rtl');
});

test('a model id in a note reads in its own order inside the Hebrew note', async ({ page }) => {
  await page.evaluate(async () => { await saveKey('gpt', 'sk-test'); openChat('gpt'); openModels(); });
  await page.locator('#shlist .mo', { hasText: 'gpt-4.1-mini' }).click();
  await expect(page.locator('#msgs > .chip').last()).toHaveText('הדגם הוחלף ל-gpt-4.1-mini');
  await expectReading(page, '#msgs > .chip >> nth=-1', [['הדגם הוחלף', 'rtl'], ['gpt-4.1-mini', 'ltr']], 'rtl');
});

test('the community subtitle lists Latin and Hebrew names from the right', async ({ page }) => {
  await page.evaluate(async () => {
    await saveKey('gemini', 'AIza-test');
    await saveKey('gpt', 'sk-test');
    openChat('community');
  });
  await expect(page.locator('#csub')).toHaveText('גימיני, GPT, אתה');
  await expectReading(page, '#csub', [['גימיני', 'rtl'], ['GPT', 'ltr'], ['אתה', 'rtl']], 'rtl');
});

test('the contact chat placeholder reads right to left until the user types', async ({ page }) => {
  await seed(page, { contacts: JSON.stringify([{ id: '17', name: 'דנה', phone: '+972 50-111' }]) });
  await page.evaluate(() => openChat('contact:17'));
  const inp = page.locator('#inp');
  await expect(inp).toHaveAttribute('placeholder', 'הודעה בVezizov');
  // The placeholder lives in the field's own shadow tree, out of reach of a range: lay out the
  // same text in a probe with the field's direction and font, and read it there.
  const probe = await inp.evaluate((el) => {
    const cs = getComputedStyle(el);
    const p = document.createElement('div');
    p.id = 'probe';
    p.style.cssText = `position:fixed;top:0;left:0;width:${el.clientWidth}px;font:${cs.font};` +
      `direction:${cs.direction};unicode-bidi:${cs.unicodeBidi};text-align:${cs.textAlign}`;
    p.textContent = el.placeholder;
    document.body.appendChild(p);
    return cs.direction;
  });
  expect(probe).toBe('rtl');
  await expectReading(page, '#probe', [['הודעה', 'rtl'], ['Vezizov', 'ltr']], 'rtl');
  await inp.fill('hello');
  expect(await inp.evaluate((el) => getComputedStyle(el).direction)).toBe('ltr');
});

test('list previews keep an English question in its order after a Hebrew prefix', async ({ page }) => {
  const q = { r: 'user', text: 'What is 2+2?', t: Date.UTC(2024, 0, 1, 12), att: null };
  await seed(page, { h_community: JSON.stringify([q]), h_gemini: JSON.stringify([q]) });
  const row = '#list .row .ln';
  await expect(page.locator(row).first()).toHaveText('אתה: What is 2+2?');
  await expectReading(page, `${row} >> nth=0`, [['אתה', 'rtl'], ['What is 2+2?', 'ltr']], 'rtl');
  await page.click('#navCalls');
  await expect(page.locator(row).first()).toHaveText('יוצא • What is 2+2?');
  await expectReading(page, `${row} >> nth=0`, [['יוצא', 'rtl'], ['What is 2+2?', 'ltr']], 'rtl');
});

// The lines that name an unset setting: the placeholder address, the setting's name and the file
// name each read left to right inside the Hebrew sentence. Laid out on one line for the check, so
// the pieces' order along it is their reading order.
const UNSET_LINES = [
  ['the credit line of the home screen (an address ending in a slash)', '.credit + .unsetNotice',
    'https://vezizov-ai.example/', 'creditLink', async (page) => { await page.click('#creditLink'); }],
  ['the new-contact sheet', '#contactUnset', 'https://chat.vezizov.example', 'messengerLink',
    async (page) => { await page.click('#fabBtn'); }],
];

for (const [where, selector, address, name, open] of UNSET_LINES) {
  test(`a "not set" line reads in its own order: ${where}`, async ({ page }) => {
    await seed(page, {});
    await open(page);
    await expect(page.locator(selector)).toBeVisible();
    await page.locator(selector).evaluate((el) => { el.style.whiteSpace = 'nowrap'; el.style.width = 'max-content'; });
    await expectReading(page, selector, [['לא הוגדרה', 'rtl'], [address, 'ltr'], ['היא כתובת ממלאת מקום', 'rtl'],
      [name, 'ltr'], ['בקובץ', 'rtl'], ['web/settings.js', 'ltr'], ['ולבנות מחדש', 'rtl']], 'rtl');
  });
}
