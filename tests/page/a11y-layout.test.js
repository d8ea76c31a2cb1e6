// The rough edges of the home and chat screens: the side list kept current beside an open chat,
// the model sheet centred in its pane, the add button clear of the rows, contrast of the named
// texts computed from their styles, and the undo of a cleared chat.
const { test, expect, seed } = require('./harness');
const { fakeService, ANSWER } = require('./gateway-fakes');

const T = Date.UTC(2026, 0, 5, 9, 41);

async function setKey(page, bot) {
  await page.evaluate((b) => saveKey(b, 'sk-test-' + b), bot);
}

const { stored } = require('./support/stored');
const rowOf = (page, id) => page.locator(`#list [data-chat="${id}"]`);

test.describe('the side list beside a chat', () => {
  test('shows each stored message at once and marks the open chat', async ({ page }) => {
    await seed(page, {});
    await setKey(page, 'gpt');
    let release;
    const held = new Promise((r) => { release = r; });
    await fakeService(page, 'gpt', async () => { await held; return ANSWER.gpt('תשובה חדשה'); });
    await page.evaluate(() => openChat('gpt'));
    await expect(rowOf(page, 'gpt')).toHaveAttribute('aria-current', 'true');
    await expect(rowOf(page, 'gpt')).toHaveClass(/\bcur\b/);
    await expect(page.locator('#list [aria-current]')).toHaveCount(1);

    await page.locator('#inp').fill('שאלה');
    await page.keyboard.press('Enter');
    // The question shows with its tick and time while the answer is pending...
    await expect(rowOf(page, 'gpt').locator('.ln')).toHaveText('שאלה');
    await expect(rowOf(page, 'gpt').locator('.ln svg')).toHaveCount(1);
    await expect(rowOf(page, 'gpt').locator('.tm')).toHaveText(/^\d\d:\d\d$/);
    // ... then the answer, without going back.
    release();
    await expect(rowOf(page, 'gpt').locator('.ln')).toHaveText('תשובה חדשה');
    await expect(rowOf(page, 'gpt')).toHaveAttribute('aria-current', 'true');

    // Another chat moves the mark; back to home alone leaves none.
    await page.evaluate(() => openChat('claude'));
    await expect(rowOf(page, 'claude')).toHaveAttribute('aria-current', 'true');
    await expect(page.locator('#list [aria-current]')).toHaveCount(1);
    await page.click('#back');
    await expect(page.locator('#list [aria-current]')).toHaveCount(0);
  });

  test('a redraw keeps focus on the focused row', async ({ page }) => {
    await seed(page, {});
    await setKey(page, 'gpt');
    await fakeService(page, 'gpt', () => ANSWER.gpt('כן'));
    await page.evaluate(() => openChat('gpt'));
    await rowOf(page, 'gpt').focus();
    await page.evaluate(() => { $('inp').value = 'שאלה'; send(); });
    await expect(rowOf(page, 'gpt').locator('.ln')).toHaveText('כן');
    await expect(rowOf(page, 'gpt')).toBeFocused();
  });
});

test.describe('layout', () => {
  test('the model sheet is centred in the chat pane', async ({ page }) => {
    await seed(page, {});
    await setKey(page, 'gemini');
    await page.evaluate(() => openChat('gemini'));
    await page.evaluate(() => openModels());
    const [pane, panel] = await page.evaluate(() => [$('chat'), $('shPanel')].map((e) => {
      const r = e.getBoundingClientRect();
      return { mid: r.left + r.width / 2, width: r.width };
    }));
    expect(pane.width).toBeGreaterThan(panel.width);
    expect(Math.abs(pane.mid - panel.mid)).toBeLessThanOrEqual(1);
  });

  for (const [width, height] of [[1280, 810], [360, 740]]) {
    test(`the add button covers no row at ${width} px`, async ({ page }) => {
      await page.setViewportSize({ width, height });
      const people = Array.from({ length: 12 }, (_, i) => ({ id: String(1700000000000 + i), name: 'איש ' + i, phone: '050' + i }));
      const entries = { contacts: JSON.stringify(people) };
      for (const c of people) entries['h_contact:' + c.id] = JSON.stringify([{ r: 'user', text: 'שלום', t: T }]);
      await seed(page, entries);
      await page.evaluate(() => { $('list').scrollTop = $('list').scrollHeight; });
      const overlaps = await page.evaluate(() => {
        const fab = $('fabBtn').getBoundingClientRect();
        const hit = (r) => r.left < fab.right && r.right > fab.left && r.top < fab.bottom && r.bottom > fab.top;
        return Array.from(document.querySelectorAll('#list .row :is(.tm, .rt)'))
          .filter((e) => e.textContent && hit(e.getBoundingClientRect()))
          .map((e) => e.textContent);
      });
      expect(overlaps).toEqual([]);
      await expect(page.locator('#list .row').last().locator('.tm')).toBeVisible();
    });
  }
});

// ----------------------------------------------------------------------------------------------
// Contrast, computed from the styles the page ends up with
// ----------------------------------------------------------------------------------------------

// The contrast ratio of an element's text over what is behind it: its colour (with the opacity
// of it and its ancestors) over the first opaque background found going up, composited.
function contrastIn(page, selector) {
  return page.evaluate((sel) => {
    const el = document.querySelector(sel);
    if (!el) return null;
    // Entry animations start from transparent; the ratio is of the text as it rests.
    for (const a of document.getAnimations()) {
      if (a.effect.getTiming().iterations !== Infinity) a.finish();
    }
    const parse = (c) => {
      const m = c.match(/rgba?\(([^)]+)\)/);
      const [r, g, b, a = 1] = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
      return { r, g, b, a };
    };
    const over = (top, under) => ({
      r: top.r * top.a + under.r * (1 - top.a),
      g: top.g * top.a + under.g * (1 - top.a),
      b: top.b * top.a + under.b * (1 - top.a),
      a: 1,
    });
    const layers = [];
    let opacity = 1;
    for (let n = el; n; n = n.parentElement) {
      const s = getComputedStyle(n);
      opacity *= Number(s.opacity);
      const bg = parse(s.backgroundColor);
      if (bg.a > 0) layers.push(bg);
      if (bg.a === 1) break;
    }
    let back = { r: 0, g: 0, b: 0, a: 1 };
    for (const l of layers.reverse()) back = over(l, back);
    const fg = parse(getComputedStyle(el).color);
    const text = over({ ...fg, a: fg.a * opacity }, back);
    const lum = ({ r, g, b }) => [r, g, b].map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    const [hi, lo] = [lum(text), lum(back)].sort((x, y) => y - x);
    return Math.round(((hi + 0.05) / (lo + 0.05)) * 100) / 100;
  }, selector);
}

// The texts the issue named, and their neighbours, each at 4.5:1 at least.
const NAMED_TEXTS = [
  ['the date chip', '#msgs > .chip'],
  ['a note chip', '#msgs > .chip:last-child'],
  ['the deep-mode switch', '#deepBtn span'],
  ['the dimmed APK switch', '#apkBtn span'],
  ['the time in the user\'s bubble', '#msgs .m.u .mt'],
  ['the time in a bot bubble', '#msgs .m.b .mt'],
  ['the subtitle', '#csub'],
  ['a row\'s time', '#list .tm'],
  ['a row\'s second line', '#list .ln span'],
  ['an unread count', '#list .badge'],
  ['the time of a row with unread answers', '#list .row.unread .tm'],
  ['the count of unread chats', '#navUnread'],
];

for (const theme of ['dark', 'light']) {
  test(`contrast of the named texts in the ${theme} theme`, async ({ page }) => {
    await seed(page, {
      theme: JSON.stringify(theme),
      h_gpt: JSON.stringify([{ r: 'user', text: 'שאלה', t: T }, { r: 'bot', text: 'תשובה', t: T }]),
      h_claude: JSON.stringify([{ r: 'bot', text: 'חדשה', t: T }]),
      unread: JSON.stringify({ claude: 2 }),
    });
    await setKey(page, 'gpt');
    await page.evaluate(() => openChat('gpt'));
    // The chat is read from the store after it opens; the note goes after its messages.
    await expect(page.locator('#msgs .m.b')).toHaveCount(1);
    await page.evaluate(() => note('הערה'));
    const ratios = {};
    for (const [name, sel] of NAMED_TEXTS) ratios[name] = await contrastIn(page, sel);
    for (const [name, ratio] of Object.entries(ratios)) {
      expect(ratio, `${name}: ${ratio}:1`).toBeGreaterThanOrEqual(4.5);
    }
  });
}

// ----------------------------------------------------------------------------------------------
// Clear chat and its undo, on the page's own clock
// ----------------------------------------------------------------------------------------------

test.describe('clear chat', () => {
  const HISTORY = [{ r: 'user', text: 'ראשונה', t: T }, { r: 'bot', text: 'שנייה', t: T }];

  // The page's clock stands still (installed, it would also run on with real time) and moves
  // only when the test runs it on.
  async function stopClock(page) {
    await page.clock.install({ time: T });
    await page.clock.pauseAt(T + 1000);
  }

  async function clearGpt(page) {
    await seed(page, { h_gpt: JSON.stringify(HISTORY) });
    await setKey(page, 'gpt');
    await stopClock(page);
    await page.evaluate(() => openChat('gpt'));
    await page.click('#dots');
    await page.click('#mClear');
    // The history goes at once.
    expect(await stored(page, 'h_gpt')).toEqual([]);
    await expect(page.locator('#msgs .m')).toHaveCount(0);
    await expect(page.locator('.chip.undo')).toContainText('השיחה נוקתה.');
  }

  test('undo within 5 seconds brings the history back', async ({ page }) => {
    await clearGpt(page);
    await page.clock.runFor(4900);
    await page.locator('.chip.undo button', { hasText: 'ביטול' }).click();
    expect(await stored(page, 'h_gpt')).toEqual(HISTORY);
    await expect(page.locator('#msgs .m')).toHaveCount(2);
    await expect(page.locator('.chip.undo')).toHaveCount(0);
    await expect(rowOf(page, 'gpt').locator('.ln')).toHaveText('שנייה');
  });

  test('after 5 seconds the undo is gone and so is the history', async ({ page }) => {
    await clearGpt(page);
    await page.clock.runFor(5000);
    await expect(page.locator('.chip.undo')).toHaveCount(0);
    await page.clock.resume();
    expect(await stored(page, 'h_gpt')).toEqual([]);
    await page.evaluate(() => openChat('gpt'));
    await expect(page.locator('#msgs .m')).toHaveCount(0);
  });

  test('an answer that arrives after the clear stays, after the restored messages', async ({ page }) => {
    let release;
    const held = new Promise((r) => { release = r; });
    await seed(page, { h_gpt: JSON.stringify(HISTORY) });
    await setKey(page, 'gpt');
    await fakeService(page, 'gpt', async () => { await held; return ANSWER.gpt('מאוחרת'); });
    await stopClock(page);
    await page.evaluate(() => { openChat('gpt'); $('inp').value = 'שלישית'; send(); });
    await page.click('#dots');
    await page.click('#mClear');
    release();
    await expect.poll(async () => (await stored(page, 'h_gpt')).map((m) => m.text)).toEqual(['מאוחרת']);
    await page.locator('.chip.undo button').click();
    expect((await stored(page, 'h_gpt')).map((m) => m.text))
      .toEqual(['ראשונה', 'שנייה', 'שלישית', 'מאוחרת']);
  });

  test('an empty chat clears without an undo', async ({ page }) => {
    await seed(page, {});
    await setKey(page, 'gpt');
    await page.evaluate(() => openChat('gpt'));
    await page.click('#dots');
    await page.click('#mClear');
    await expect(page.locator('.chip.undo')).toHaveCount(0);
  });
});

// ----------------------------------------------------------------------------------------------
// What a screen reader hears, and motion
// ----------------------------------------------------------------------------------------------

test.describe('spoken changes and motion', () => {
  test('the typing bubble is a status, an answer is announced, the deep counter is not read', async ({ page }) => {
    await seed(page, { deep_gpt: 'true' });
    await setKey(page, 'gpt');
    let release;
    const held = new Promise((r) => { release = r; });
    await fakeService(page, 'gpt', async () => { await held; return ANSWER.gpt('הנה התשובה'); });
    await page.evaluate(() => { openChat('gpt'); $('inp').value = 'שאלה'; send(); });
    await expect(page.locator('#typingBubble')).toHaveAttribute('role', 'status');
    await expect(page.locator('#typingBubble')).toContainText('GPT מקליד/ה...');
    await expect(page.locator('#csub')).toHaveAttribute('role', 'status');
    // The seconds count once a second, shown but not read.
    await expect(page.locator('#csub')).toHaveText(/חושב לעומק\.\.\. [1-9]\d* שנ'/);
    await expect(page.locator('#csub')).toHaveAttribute('aria-live', 'off');
    release();
    await expect(page.locator('#announcer')).toHaveText('GPT: הנה התשובה');
    await expect(page.locator('#csub')).toHaveText('מצב מעמיק פעיל');
    await expect(page.locator('#csub')).toHaveAttribute('aria-live', 'polite');
    // A note is announced too.
    await page.evaluate(() => note('הערה'));
    await expect(page.locator('#announcer')).toHaveText('הערה');
  });

  test('with reduced motion asked for, animations and transitions stop', async ({ page }) => {
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await seed(page, {});
    await setKey(page, 'gpt');
    await page.evaluate(() => { openChat('gpt'); typingOn('gpt'); });
    const timing = await page.evaluate(() => {
      const dot = document.querySelector('#typingBubble .typing span');
      const row = document.querySelector('#list .row');
      return [getComputedStyle(dot).animationIterationCount, parseFloat(getComputedStyle(dot).animationDuration),
        parseFloat(getComputedStyle(row).transitionDuration)];
    });
    expect(timing[0]).toBe('1');
    expect(timing[1]).toBeLessThan(0.001);
    expect(timing[2]).toBeLessThan(0.001);
  });
});
