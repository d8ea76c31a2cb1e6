// Searching inside messages from the home search: a chat is found by the words of its messages,
// Hebrew with or without points and Latin in any case, shows the line that holds them under its
// name, and opens at that message, scrolled to and marked. A message written after a search is
// found by the next one.
const { test, expect, seed } = require('./harness');

const json = (v) => JSON.stringify(v);
const T0 = Date.UTC(2026, 0, 7, 8, 0);

// Sixty messages a chat, the one searched for far from the end.
function history(chat, at, text) {
  return Array.from({ length: 60 }, (_, i) => (i === at
    ? { r: i % 2 ? 'bot' : 'user', text, t: T0 + i * 60000, att: null }
    : { r: i % 2 ? 'bot' : 'user', text: `הודעה ${i} בשיחה ${chat}\nעם שורה שנייה`, t: T0 + i * 60000, att: null }));
}

const FIXTURE = {
  k_gemini: json('AIza-search-test'),
  k_claude: json('sk-ant-search-test'),
  h_gemini: json(history('gemini', 10, 'פתיחה\nמה שְׁלוֹמְךָ הַיּוֹם?\nסוף')),
  h_claude: json(history('claude', 7, 'The Quick BROWN fox\njumps')),
  contacts: json([{ id: '1', name: 'דנה', phone: '' }]),
};

async function search(page, text) {
  await page.fill('#q', text);
}

const CASES = [
  { what: 'a Hebrew word typed without points', query: 'שלומך', chat: 'gemini', line: 'מה שְׁלוֹמְךָ הַיּוֹם?' },
  { what: 'a Hebrew word typed with other points', query: 'שָׁלוֹמְךְ היום', chat: 'gemini', line: 'מה שְׁלוֹמְךָ הַיּוֹם?' },
  { what: 'Latin words in another case', query: 'quick brown', chat: 'claude', line: 'The Quick BROWN fox' },
];

for (const c of CASES) {
  test(`${c.what} finds its chat, shows the line and opens the chat at the message`, async ({ page, pageErrors }) => {
    await seed(page, FIXTURE);
    await search(page, c.query);
    const rows = page.locator('#list .row');
    await expect(rows).toHaveCount(1);
    await expect(rows.first()).toHaveAttribute('data-chat', c.chat);
    await expect(rows.first().locator('.ln')).toHaveText(c.line);
    await rows.first().click();
    const found = page.locator('#msgs .m.found');
    await expect(found).toHaveCount(1);
    await expect(found).toContainText(c.line);
    await expect(found).toBeInViewport();
    await expect(page.locator('#msgs .m').last()).not.toBeInViewport();
    expect(pageErrors).toEqual([]);
  });
}

test('a word in no message finds no chat, and names are still found', async ({ page }) => {
  await seed(page, FIXTURE);
  await search(page, 'זנגביל');
  await expect(page.locator('#list .row')).toHaveCount(0);
  await search(page, 'דנה');
  await expect(page.locator('#list .row')).toHaveCount(1);
  await expect(page.locator('#list .row')).toHaveAttribute('data-chat', 'contact:1');
});

test('a message written after a search is found by the next one', async ({ page }) => {
  await seed(page, FIXTURE);
  await search(page, 'שלומך');
  await expect(page.locator('#list .row')).toHaveCount(1);
  await page.evaluate(() => { openChat('contact:1'); sendToContact('נפגשים ביום רביעי'); });
  await page.evaluate(() => show('home'));
  await search(page, 'רביעי');
  const row = page.locator('#list .row[data-chat="contact:1"]');
  await expect(row.locator('.ln')).toHaveText('נפגשים ביום רביעי');
});

test('a message older than the chat opens with is read from the store and opened at', async ({ page, pageErrors }) => {
  const long = history('gpt', 3, 'מילה נדירה: אַרְגָּמָן').concat(
    Array.from({ length: 240 }, (_, i) => ({ r: 'user', text: `עוד ${i}`, t: T0 + (60 + i) * 60000, att: null })));
  await seed(page, { k_gpt: json('sk-search-test'), h_gpt: json(long) });
  // Once moved out of local storage, the chat is read from the database alone after a reload.
  await expect.poll(() => page.evaluate(() => localStorage.getItem('h_gpt')), { timeout: 30000 }).toBe(null);
  await page.reload();
  await search(page, 'ארגמן');
  const row = page.locator('#list .row[data-chat="gpt"]');
  await expect(row.locator('.ln')).toHaveText('מילה נדירה: אַרְגָּמָן');
  await row.click();
  const found = page.locator('#msgs .m.found');
  await expect(found).toContainText('מילה נדירה');
  await expect(found).toBeInViewport();
  expect(await page.locator('#msgs .m.u').count()).toBeGreaterThan(240);
  expect(pageErrors).toEqual([]);
});
