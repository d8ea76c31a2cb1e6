// A long history in the conversation database: the chat opens on its newest messages, older ones
// come in above as the list nears its top (by scrolling or by the keyboard) in order, once each,
// without moving what is on screen; a message sent appears once and a reload keeps everything;
// clearing and its undo reach messages never drawn; the home list shows each chat's last
// message without reading the histories.
const { test, expect, seed } = require('./harness');
const { stored } = require('./support/stored');

const CONTACT = 'contact:1700000000000';
const CONTACTS = JSON.stringify([{ id: '1700000000000', name: 'דנה', phone: '' }]);
const COUNT = 2000;
const T0 = Date.UTC(2026, 0, 1, 8, 0);

// Messages 20 minutes apart, all the user's, so that each day starts one group: a group or a date
// line repeated where two batches meet shows in the counts.
const history = () => Array.from({ length: COUNT }, (_, i) =>
  ({ r: 'user', text: 'הודעה ' + i, t: T0 + i * 20 * 60000, att: null }));

// Seeds the history under the old key, lets the page move it into the database and reloads, so
// that the chat is read from the database alone.
async function seedLong(page) {
  await seed(page, { contacts: CONTACTS, ['h_' + CONTACT]: JSON.stringify(history()) });
  await expect.poll(() => page.evaluate((k) => localStorage.getItem(k), 'h_' + CONTACT),
    { timeout: 30000 }).toBe(null);
  await page.reload();
}

// The texts of the bubbles drawn, top to bottom.
const drawnTexts = (page) => page.$$eval('#msgs .m.u', (els) =>
  els.map((b) => b.querySelector(':scope > div').textContent));

// Scrolls the list to its top until the first message is drawn; each round waits for the batch
// that the top brought in. Returns the number of rounds.
async function scrollToFirst(page, jump) {
  const first = page.locator('#msgs .m.u').first();
  for (let round = 1; round <= COUNT / 10; round++) {
    const top = await first.textContent();
    if (top.startsWith('הודעה 0')) return round - 1;
    await jump();
    await expect(first).not.toHaveText(top);
  }
  throw new Error('the first message never came');
}

test('a long chat opens on its newest messages, and scrolling up brings every older one once, in order', async ({ page, pageErrors }) => {
  test.setTimeout(180000);
  await seedLong(page);
  expect(await page.evaluate((k) => (window.hist[k] || []).length, CONTACT)).toBe(0);
  await page.evaluate((id) => openChat(id), CONTACT);
  const last = page.locator('#msgs .m.u').last();
  await expect(last.locator(':scope > div')).toHaveText('הודעה ' + (COUNT - 1));
  await expect(last).toBeInViewport();
  const opened = await drawnTexts(page);
  expect(opened.length).toBeLessThan(200);
  expect(opened).toEqual(history().slice(-opened.length).map((m) => m.text));

  // Each batch goes in above while the message at the top stays where it was.
  const box = page.locator('#msgs');
  const shift = await page.evaluate(() => new Promise((resolve) => {
    const list = $('msgs');
    const mark = list.querySelector('.m.u');
    list.scrollTo({ top: 0, behavior: 'instant' });
    const before = mark.getBoundingClientRect().top;
    const seen = new MutationObserver(() => {
      seen.disconnect();
      resolve(mark.getBoundingClientRect().top - before);
    });
    seen.observe(list, { childList: true });
  }));
  expect(Math.abs(shift)).toBeLessThanOrEqual(1);

  await scrollToFirst(page, () => box.evaluate((el) => el.scrollTo({ top: 0, behavior: 'instant' })));
  expect(await drawnTexts(page)).toEqual(history().map((m) => m.text));
  const days = await page.$$eval('#msgs > .dayLine', (els) => els.map((e) => e.dataset.day));
  expect(new Set(days).size).toBe(days.length);
  const localDays = await page.evaluate((ts) => new Set(ts.map((t) => new Date(t).toDateString())).size,
    history().map((m) => m.t));
  expect(days.length).toBe(localDays);
  expect(await page.locator('#msgs .m.u.first').count()).toBe(days.length);
  expect(pageErrors).toEqual([]);
});

test('Home on the message list reaches the older messages too', async ({ page }) => {
  test.setTimeout(180000);
  await seedLong(page);
  await page.evaluate((id) => openChat(id), CONTACT);
  await expect(page.locator('#msgs .m.u').last()).toContainText('הודעה ' + (COUNT - 1));
  await page.focus('#msgs');
  const rounds = await scrollToFirst(page, () => page.keyboard.press('Home'));
  expect(rounds).toBeGreaterThan(1);
  expect(await drawnTexts(page)).toEqual(history().map((m) => m.text));
});

test('a message sent into a long chat appears once, and a reload keeps every message', async ({ page, pageErrors }) => {
  test.setTimeout(180000);
  await seedLong(page);
  await page.evaluate((id) => openChat(id), CONTACT);
  await expect(page.locator('#msgs .m.u').last()).toContainText('הודעה ' + (COUNT - 1));
  await page.evaluate(() => sendToContact('חדשה'));
  await expect(page.locator('#msgs .m.u').last().locator('.mt svg')).toHaveCount(1);
  expect((await drawnTexts(page)).filter((t) => t === 'חדשה')).toHaveLength(1);

  await page.reload();
  await page.evaluate((id) => openChat(id), CONTACT);
  await expect(page.locator('#msgs .m.u').last()).toContainText('חדשה');
  const drawn = await drawnTexts(page);
  expect(drawn.slice(-2)).toEqual(['הודעה ' + (COUNT - 1), 'חדשה']);
  expect(drawn.filter((t) => t === 'חדשה')).toHaveLength(1);
  const kept = (await stored(page, 'h_' + CONTACT)).map((m) => m.text);
  expect(kept).toEqual(history().map((m) => m.text).concat('חדשה'));
  expect(pageErrors).toEqual([]);
});

test('the home list shows the last message of a long chat, and clearing it and undoing keeps every message', async ({ page }) => {
  test.setTimeout(180000);
  await seedLong(page);
  const row = page.locator('#list [data-chat="' + CONTACT + '"]');
  await expect(row).toContainText('הודעה ' + (COUNT - 1));
  expect(await page.evaluate((k) => (window.hist[k] || []).length, CONTACT)).toBe(0);

  await page.evaluate((id) => openChat(id), CONTACT);
  await expect(page.locator('#msgs .m.u').last()).toContainText('הודעה ' + (COUNT - 1));
  await page.click('#dots');
  await page.click('#mClear');
  await expect(page.locator('#msgs .m.u')).toHaveCount(0);
  await expect.poll(async () => (await stored(page, 'h_' + CONTACT)).length).toBe(0);
  await page.click('#msgs .undoBtn');
  await expect(page.locator('#msgs .m.u').last()).toContainText('הודעה ' + (COUNT - 1));
  const kept = (await stored(page, 'h_' + CONTACT)).map((m) => m.text);
  expect(kept).toEqual(history().map((m) => m.text));
});
