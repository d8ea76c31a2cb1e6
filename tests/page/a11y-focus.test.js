// The message list's focus ring, seen in a screenshot in both themes; the chat list as a list of
// items; the inert video button announced as unavailable and left out of the Tab order; axe over
// the unread counts, the pressed chip and the chat bar.
const { test, expect, seed } = require('./harness');
const { axeViolations } = require('./support/axe');

const TAB_LIMIT = 40;
const T = Date.UTC(2026, 11, 16, 9, 0);
const ACCENT = { dark: [0x25, 0xd3, 0x66], light: [0x00, 0x80, 0x69] };

async function tabTo(page, selector) {
  for (let i = 0; i < TAB_LIMIT; i++) {
    if (await page.evaluate((s) => document.activeElement === document.querySelector(s), selector)) return;
    await page.keyboard.press('Tab');
  }
  throw new Error(`${selector} never took focus`);
}

// The colours of a PNG's pixels at `points` ([x, y] in the image), read by a blank page's canvas.
async function pixels(context, png, points) {
  const blank = await context.newPage();
  try {
    return await blank.evaluate(async ([b64, pts]) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
    }, [png.toString('base64'), points]);
  } finally {
    await blank.close();
  }
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);

for (const theme of ['dark', 'light']) {
  test(`the message list shows its focus ring inside its edge (${theme})`, async ({ page, context }, testInfo) => {
    await seed(page, {
      theme: JSON.stringify(theme),
      k_gpt: JSON.stringify('x'),
      h_gpt: JSON.stringify([{ r: 'user', text: 'שאלה', t: T }, { r: 'bot', text: 'תשובה', t: T }]),
    });
    await page.evaluate(() => openChat('gpt'));
    const box = await page.locator('#msgs').boundingBox();
    const clip = { x: box.x, y: box.y, width: box.width, height: box.height };
    // Just inside the left, top and right edges, half way along each.
    const points = [[1, Math.round(box.height / 2)], [Math.round(box.width / 2), 1],
      [Math.round(box.width) - 2, Math.round(box.height / 2)]];
    const before = await pixels(context, await page.screenshot({ clip }), points);
    await page.locator('#back').focus();
    await tabTo(page, '#msgs');
    const shot = await page.screenshot({ clip, path: testInfo.outputPath(`msgs-focus-${theme}.png`) });
    const after = await pixels(context, shot, points);
    for (let i = 0; i < points.length; i++) {
      expect(near(after[i], ACCENT[theme]), `ring at ${points[i]}: ${after[i]}`).toBe(true);
      expect(near(before[i], ACCENT[theme]), `no ring before focus at ${points[i]}`).toBe(false);
    }
  });
}

test('the chats are a list whose items are the rows; the arrows still move between rows', async ({ page }) => {
  await seed(page, { contacts: JSON.stringify([{ id: '1', name: 'דנה', phone: '050' }]) });
  const list = page.getByRole('list', { name: "צ'אטים" });
  await expect(list.getByRole('listitem')).toHaveCount(6);
  await expect(list.getByRole('listitem').nth(5).getByRole('button')).toContainText('דנה');
  await page.locator('#list [data-chat="gemini"]').focus();
  await page.keyboard.press('ArrowDown');
  await expect(page.locator('#list [data-chat="claude"]')).toBeFocused();
  await page.keyboard.press('End');
  await expect(page.locator('#list [data-chat="contact:1"]')).toBeFocused();
});

test('the video button is announced as unavailable, skipped by Tab and does nothing', async ({ page, pageErrors }) => {
  await seed(page, { k_gpt: JSON.stringify('x') });
  await page.evaluate(() => openChat('gpt'));
  const video = page.getByRole('button', { name: 'שיחת וידאו (לא זמינה)' });
  await expect(video).toBeVisible();
  await expect(video).toBeDisabled();
  await page.locator('#back').focus();
  await page.keyboard.press('Tab');
  await expect(page.locator('#dial')).toBeFocused();
  await video.click({ force: true });
  await expect(page.locator('#chat')).toHaveClass(/\bon\b/);
  await expect(page.locator('#callScr')).toBeHidden();
  expect(pageErrors).toEqual([]);
});

for (const theme of ['dark', 'light']) {
  test(`axe finds nothing serious on the counts, the chips and the chat bar (${theme})`, async ({ page }) => {
    await seed(page, {
      theme: JSON.stringify(theme),
      k_gpt: JSON.stringify('x'),
      h_claude: JSON.stringify([{ r: 'bot', text: 'חדשה', t: T }]),
      unread: JSON.stringify({ claude: 2, community: 1 }),
    });
    await page.getByRole('button', { name: 'שלא נקראו', exact: true }).click();
    await expect(page.locator('#list .badge')).toHaveCount(2);
    expect(await axeViolations(page)).toEqual([]);
    await page.evaluate(() => openChat('gpt'));
    expect(await axeViolations(page)).toEqual([]);
  });
}
