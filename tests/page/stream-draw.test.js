// A growing answer drawn as its text comes: whatever pieces the text arrives in, the finished
// bubble is the one drawing the whole text at once makes (a long answer in chunks, as a finished
// long answer is built); and the list keeps to its end only while the reader is there.
const { test, expect } = require('./harness');
const { script, release, streamed } = require('./stream-fakes');

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

const FENCE = '```';
// Pieces that end mid-line where a line's first characters decide whether a block starts
// there: a numbered item that continues a loose list, a fence closed by a longer run, a
// displayed formula, a table, a quote.
const TRICKY = [
  'פסקה ראשונה.', '', '1. אחד', '', '2. שניים', '', '10. עשרה', '',
  `${FENCE}js`, 'let a = 1;', '``', `${FENCE}${FENCE[0]}`, '',
  '$$', 'x^2', '$$', '', '| a | b |', '|--|--:|', '| 1 | 2 |', '', '> ציטוט', '', '- פריט', '  המשך', '', 'סוף',
].join('\n');

function longAnswer(size) {
  let s = '';
  for (let i = 0; s.length < size; i++) {
    s += [`## חלק ${i}`, '', `פסקה **מודגשת** עם \`code_${i}\` ו-$a^2$.`, '', '- פריט', '- עוד', '',
      `${FENCE}js`, `const v${i} = ${i};`, FENCE, '', ''].join('\n');
  }
  return s;
}

const LONG = longAnswer(40 * 1024);
const CASES = [
  { name: 'a short answer, a character at a time', text: TRICKY, piece: 1, last: 'סוף' },
  { name: 'a long answer, in pieces of 97 characters', text: LONG, piece: 97, last: LONG.match(/const v\d+ = \d+;/g).pop() },
];

for (const c of CASES) {
  test(`${c.name} ends as drawn at once`, async ({ page }) => {
    await page.evaluate(() => openChat('gemini'));
    const r = await page.evaluate(({ text, piece }) => {
      // Colouring comes when a box is seen; the text of each box is what is compared.
      const markup = (el) => {
        const copy = el.cloneNode(true);
        for (const pre of copy.querySelectorAll('pre')) pre.textContent = pre.textContent;
        return copy.innerHTML;
      };
      const grown = growingAnswer({ r: 'bot', text: '', t: 0 });
      for (let at = piece; at < text.length; at += piece) grown.draw(text.slice(0, at), '');
      grown.draw(text, '');
      const once = growingAnswer({ r: 'bot', text: '', t: 0 });
      once.draw(text, '');
      return {
        same: markup(grown.el) === markup(once.el),
        chunks: grown.el.querySelectorAll(':scope > .chunk').length,
        long: grown.el.classList.contains('long'),
        lists: grown.el.querySelectorAll('ol').length,
        text: grown.el.textContent,
      };
    }, c);
    expect(r.same).toBe(true);
    if (c.text.length > 16 * 1024) {
      expect(r.long).toBe(true);
      expect(r.chunks).toBeGreaterThan(4);
    } else {
      expect(r.long).toBe(false);
      expect(r.lists).toBe(1);
    }
    expect(r.text).toContain(c.last);
  });
}

const key = () => `key-draw-${test.info().testId}-${test.info().repeatEachIndex}`;
const gap = (page) => page.evaluate(() => {
  const box = $('msgs');
  return box.scrollHeight - box.scrollTop - box.clientHeight;
});

test('the list follows the answer while the reader is at its end, and stays where the reader scrolled to', async ({ page }) => {
  const k = key();
  await page.evaluate((x) => saveKey('gemini', x), k);
  await page.evaluate(() => openChat('gemini'));
  const lines = Array.from({ length: 120 }, (_, i) => `שורה ${i} של התשובה.\n\n`);
  // The first piece, held; then the rest, held again before the end.
  const reply = streamed('gemini', [lines.slice(0, 60).join(''), ...lines.slice(60)], { hold: 'more', wait: 5 });
  reply.parts.splice(reply.parts.length - 2, 0, { hold: 'end' });
  await script(k, [reply]);
  await page.locator('#inp').fill('כתוב הרבה');
  await page.locator('#send').click();
  const bubble = page.locator('#msgs .m.b:not(#typingBubble)').last();
  await expect(bubble).toContainText('שורה 59 ');
  await expect.poll(() => gap(page)).toBeLessThan(2);

  // The reader scrolls up, as with the mouse wheel; the answer goes on below.
  await page.locator('#msgs').hover();
  const settled = page.evaluate(() => new Promise((r) => $('msgs').addEventListener('scrollend', r, { once: true })));
  await page.mouse.wheel(0, -700);
  await settled;
  const top = await page.evaluate(() => $('msgs').scrollTop);
  await release(k, 'more');
  await expect(bubble).toContainText('שורה 119 ');
  expect(await page.evaluate(() => $('msgs').scrollTop)).toBe(top);
  expect(await gap(page)).toBeGreaterThan(1000);
  await release(k, 'end');
  await expect.poll(() => page.evaluate(() => busy)).toBe(false);
  expect(await page.evaluate(() => $('msgs').scrollTop)).toBe(top);
});

test('scrolling back to the end follows the answer again', async ({ page }) => {
  const k = key();
  await page.evaluate((x) => saveKey('gemini', x), k);
  await page.evaluate(() => openChat('gemini'));
  const lines = Array.from({ length: 90 }, (_, i) => `שורה ${i}.\n\n`);
  await script(k, [streamed('gemini', [lines.slice(0, 60).join(''), ...lines.slice(60)], { hold: 'more', wait: 5 })]);
  await page.locator('#inp').fill('עוד');
  await page.locator('#send').click();
  const bubble = page.locator('#msgs .m.b:not(#typingBubble)').last();
  await expect(bubble).toContainText('שורה 59.');
  await page.locator('#msgs').hover();
  const up = page.evaluate(() => new Promise((r) => $('msgs').addEventListener('scrollend', r, { once: true })));
  await page.mouse.wheel(0, -700);
  await up;
  const down = page.evaluate(() => new Promise((r) => $('msgs').addEventListener('scrollend', r, { once: true })));
  await page.mouse.wheel(0, 5000);
  await down;
  await release(k, 'more');
  await expect(bubble).toContainText('שורה 89.');
  await expect.poll(() => page.evaluate(() => busy)).toBe(false);
  await expect.poll(() => gap(page)).toBeLessThan(2);
});
