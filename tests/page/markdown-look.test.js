// How a rich answer looks: a Markdown answer with a table, a list, formulas and coloured code, in
// both themes and both reading directions. The screenshots are kept as test artifacts to look
// at; they are not compared pixel by pixel.
const { test, expect } = require('./harness');

const FENCE = '```';

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

const HEBREW_ANSWER = [
  '## סיכום המדידות',
  '',
  'הנה **הטבלה** עם *שלוש* עמודות, ו-`print()` בשורה:',
  '',
  '| שם | ערך | יחידה |',
  '|:--|--:|:-:|',
  '| מהירות | 12.5 | m/s |',
  '| Mass | 3 | kg |',
  '',
  '1. פריט ראשון',
  '2. Second item in English',
  '   - [x] משימה שבוצעה',
  '   - [ ] משימה פתוחה',
  '',
  '> ציטוט קצר עם קישור ל-[אתר](https://example.org/page).',
  '',
  'הנוסחה $E = mc^2$ והאינטגרל:',
  '',
  '$$\\int_0^1 x^2\\,dx = \\frac{1}{3}$$',
  '',
  `${FENCE}python`,
  'def area(r: float) -> float:',
  '    """Circle area."""',
  '    return 3.14159 * r ** 2  # approx',
  FENCE,
].join('\n');

const ENGLISH_ANSWER = [
  '### Results',
  '',
  'A ~~wrong~~ **fixed** value, see <https://example.com> and \\(a^2 + b^2 = c^2\\).',
  '',
  '\\[ \\sum_{k=1}^{n} k = \\frac{n(n+1)}{2} \\]',
  '',
  `${FENCE}`,
  '#!/bin/bash',
  'for f in *.txt; do',
  '  echo "$f"',
  'done',
  FENCE,
].join('\n');

for (const theme of ['dark', 'light']) {
  test(`a Markdown answer with a table, a list, formulas and code in the ${theme} theme`, async ({ page, pageErrors }, testInfo) => {
    // Tall enough for both answers to show whole.
    await page.setViewportSize({ width: 900, height: 1600 });
    await page.evaluate(async (t) => {
      applyTheme(t);
      await saveKey('gpt', 'sk-look');
      openChat('gpt');
    }, theme);
    await page.evaluate(({ he, en }) => {
      bubble({ r: 'user', text: 'תראה לי סיכום', t: Date.UTC(2024, 0, 1, 12, 0) });
      bubble({ r: 'bot', text: he, t: Date.UTC(2024, 0, 1, 12, 1) });
      bubble({ r: 'bot', text: en, t: Date.UTC(2024, 0, 1, 12, 2) });
    }, { he: HEBREW_ANSWER, en: ENGLISH_ANSWER });
    const bubbles = page.locator('#msgs .m.b');
    await expect(bubbles.nth(0).locator('math')).toHaveCount(2);
    await expect(bubbles.nth(1).locator('math')).toHaveCount(2);
    // Code is coloured once its box is on screen: the label's grammar, or the detected one.
    await bubbles.nth(1).locator('.code').scrollIntoViewIfNeeded();
    await expect(bubbles.nth(0).locator('.code pre .hl-keyword').first()).toBeVisible();
    await expect(bubbles.nth(1).locator('.code pre .hl-keyword').first()).toBeVisible();
    expect(await bubbles.nth(0).locator('.code pre').getAttribute('data-lang')).toBe('Python');
    expect(await bubbles.nth(1).locator('.code pre').getAttribute('data-lang')).toBe('Bash');
    const shot = testInfo.outputPath(`markdown-${theme}.png`);
    await page.locator('#msgs').screenshot({ path: shot });
    await testInfo.attach(`markdown-${theme}`, { path: shot, contentType: 'image/png' });
    expect(pageErrors).toEqual([]);
  });
}
