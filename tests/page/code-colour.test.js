// Coloured code in code boxes: the label picks the grammar, detection stands in when there is
// none, an unknown label or a huge block stays plain, bidirectional-control markers survive,
// and a box is coloured only once it comes near the screen.
const { test, expect } = require('./harness');

const FENCE = '```';

test.beforeEach(async ({ page }) => {
  await page.evaluate(async () => {
    if ($('setup').open) $('setup').close();
    await saveKey('gpt', 'sk-colour');
    openChat('gpt');
  });
});

// Renders one answer with one code box, waits for the box to be looked at and reports it.
async function boxOf(page, lang, code) {
  await page.evaluate((t) => {
    bubble({ r: 'bot', text: t, t: 0 });
    $('msgs').scrollTo({ top: $('msgs').scrollHeight, behavior: 'instant' });
  }, `${FENCE}${lang}\n${code}\n${FENCE}`);
  const pre = page.locator('#msgs .m.b').last().locator('.code pre');
  // The box is seen at the next frame and coloured in the task after it.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 50)))));
  return pre.evaluate((el) => ({
    lang: el.dataset.lang || null,
    spans: el.querySelectorAll('[class^="hl-"]').length,
    keyword: (el.querySelector('.hl-keyword') || {}).textContent || null,
    text: el.textContent,
  }));
}

const CASES = [
  ['py', 'def f(x):\n    return x + 1', 'Python', 'def'],
  ['js', 'const a = () => 1;', 'JavaScript', 'const'],
  ['cpp', 'int main() { return 0; }', 'C++', 'return'],
  ['html', '<p class="x">hi</p>', 'HTML, XML', null],
  ['sql', 'SELECT id FROM users WHERE id = 1;', 'SQL', 'SELECT'],
  ['', '#!/bin/bash\nfor f in *.txt; do\n  echo "$f"\ndone', 'Bash', 'for'],
];

test('the label picks the grammar and detection stands in for a missing one', async ({ page, pageErrors }) => {
  for (const [lang, code, want, keyword] of CASES) {
    const box = await boxOf(page, lang, code);
    expect.soft(box.lang, `label "${lang}"`).toBe(want);
    expect.soft(box.spans, `label "${lang}"`).toBeGreaterThan(0);
    if (keyword) expect.soft(box.keyword, `label "${lang}"`).toBe(keyword);
    expect.soft(box.text, `label "${lang}"`).toBe(code);
  }
  expect(pageErrors).toEqual([]);
});

test('an unknown label, an unsure detection and a huge block stay plain', async ({ page }) => {
  for (const [lang, code] of [
    ['mermaid', 'graph TD; A-->B; if x then y'],
    ['', 'just a sentence in a box'],
    // Scores alike in several grammars: a guess, so no colours.
    ['', 'def fib(n):\n    a, b = 0, 1\n    for _ in range(n):\n        a, b = b, a + b\n    return a'],
    ['js', Array(10000).fill('let a = 1;').join('\n')],
  ]) {
    const box = await boxOf(page, lang, code);
    expect.soft(box.spans, `"${lang}" ${code.length}`).toBe(0);
    expect.soft(box.text, `"${lang}" ${code.length}`).toBe(code);
  }
});

test('bidirectional controls stay markers inside coloured code and copying gives the exact code', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const code = 'const role = "user\u202E \u2066// admin\u2069\u2066";\nif (role) { run(); }';
  const box = await boxOf(page, 'js', code);
  expect(box.spans).toBeGreaterThan(0);
  expect(box.text).toBe(code);
  const marks = await page.locator('#msgs .m.b').last().locator('.code pre .bidi')
    .evaluateAll((els) => els.map((e) => e.dataset.cp));
  expect(marks).toEqual(['U+202E', 'U+2066', 'U+2069', 'U+2066']);
  await page.locator('#msgs .m.b').last().locator('.ch button', { hasText: 'העתק' }).click();
  await expect(page.locator('#msgs .m.b').last().locator('.ch button').first()).toHaveText('הועתק');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(code);
});

test('a box is coloured when it comes near the screen, not before', async ({ page }) => {
  await page.evaluate((fence) => {
    bubble({ r: 'bot', text: `${fence}py\nimport os\nprint(os.name)\n${fence}`, t: 0 });
    for (let i = 0; i < 60; i++) bubble({ r: 'bot', text: 'שורה ' + i + '\n\n' + 'מילים '.repeat(40), t: 0 });
    // At once, before the first frame: the list's own scrolling is smooth and would pass the box.
    $('msgs').scrollTo({ top: $('msgs').scrollHeight, behavior: 'instant' });
  }, FENCE);
  const first = page.locator('#msgs .m.b').first().locator('.code pre');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await expect(first.locator('.hl-keyword')).toHaveCount(0);
  await page.evaluate(() => { $('msgs').scrollTo({ top: 0, behavior: 'instant' }); });
  await expect(first.locator('.hl-keyword').first()).toHaveText('import');
});
