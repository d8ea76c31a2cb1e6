// Favourites from the chat menu and the chips over the chats: "שלא נקראו" and "מועדפים" filter
// the list, as toggle buttons whose state is announced.
const { test, expect, seed } = require('./harness');

const rowIds = (page) => page.locator('#list .row').evaluateAll((rows) => rows.map((r) => r.dataset.chat));
const ALL = ['community', 'gemini', 'claude', 'gpt', 'grok'];

async function pressed(page) {
  const out = {};
  for (const name of ['הכל', 'שלא נקראו', 'מועדפים']) {
    out[name] = await page.getByRole('button', { name, exact: true }).getAttribute('aria-pressed');
  }
  return out;
}

test('the chat menu adds and removes a favourite; the chip shows only the favourites', async ({ page, pageErrors }) => {
  await seed(page, {});
  await page.evaluate(() => openChat('claude'));
  await page.locator('#dots').click();
  await expect(page.locator('#mFav')).toHaveText('הוספה למועדפים');
  await page.locator('#mFav').click();
  await expect(page.locator('#menu')).toBeHidden();
  expect(await page.evaluate(() => store.get('favourites'))).toEqual(['claude']);
  await page.locator('#dots').click();
  await expect(page.locator('#mFav')).toHaveText('הסרה מהמועדפים');
  await page.keyboard.press('Escape');
  await page.evaluate(() => openChat('community'));
  await page.locator('#dots').click();
  await page.locator('#mFav').click();
  await page.locator('#back').click();

  await page.getByRole('button', { name: 'מועדפים', exact: true }).click();
  expect(await pressed(page)).toEqual({ 'הכל': 'false', 'שלא נקראו': 'false', 'מועדפים': 'true' });
  await expect.poll(() => rowIds(page)).toEqual(['community', 'claude']);
  // The search still applies inside the chip.
  await page.locator('#q').fill('קלוד');
  await expect.poll(() => rowIds(page)).toEqual(['claude']);
  await page.locator('#q').fill('');

  // Removed from the menu, the chat leaves the filtered list.
  await page.locator('#list [data-chat="claude"]').click();
  await page.locator('#dots').click();
  await page.locator('#mFav').click();
  await page.locator('#back').click();
  await expect.poll(() => rowIds(page)).toEqual(['community']);

  // Pressing the pressed chip again shows every chat.
  await page.getByRole('button', { name: 'מועדפים', exact: true }).click();
  expect(await pressed(page)).toEqual({ 'הכל': 'true', 'שלא נקראו': 'false', 'מועדפים': 'false' });
  await expect.poll(() => rowIds(page)).toEqual(ALL);
  expect(pageErrors).toEqual([]);
});

test('the unread chip shows only chats with unread answers, and says so when there are none', async ({ page }) => {
  await seed(page, { unread: JSON.stringify({ grok: 1, gemini: 4 }), favourites: JSON.stringify(['gpt', 7]) });
  await page.getByRole('button', { name: 'שלא נקראו', exact: true }).click();
  await expect.poll(() => rowIds(page)).toEqual(['gemini', 'grok']);
  await page.getByRole('button', { name: 'מועדפים', exact: true }).click();
  expect(await pressed(page)).toEqual({ 'הכל': 'false', 'שלא נקראו': 'false', 'מועדפים': 'true' });
  await expect.poll(() => rowIds(page)).toEqual(['gpt']);
  await page.getByRole('button', { name: 'שלא נקראו', exact: true }).click();
  // Opening the chats clears them; the chip's list empties and says why.
  for (const id of ['gemini', 'grok']) {
    await page.locator(`#list [data-chat="${id}"]`).click();
    await page.locator('#back').click();
  }
  await expect.poll(() => rowIds(page)).toEqual([]);
  await expect(page.locator('#list .hint')).toHaveText("אין צ'אטים עם הודעות שלא נקראו");
  await page.getByRole('button', { name: 'הכל', exact: true }).click();
  await expect.poll(() => rowIds(page)).toEqual(ALL);
  await expect(page.locator('#list .hint')).toHaveCount(0);
});
