// The menu on each bubble, by keyboard and by pointer: "try again" after a failed or stopped
// answer, a new answer in place of the last one, editing the last question, copying any message
// (the community's too), and none of the first three while that chat's answer is on its way.
// After each, the stored history holds what the screen shows.
const { test, expect, APP } = require('./harness');
const { script, callsOf, streamed, failing } = require('./stream-fakes');
const { openWithKey, send, answerBubble, questionBubble, storedPairs } = require('./bot-chat');

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

const menuOf = (bubble) => bubble.locator('.bmBtn');
const openMenu = (page) => page.getByRole('menu', { name: 'פעולות על ההודעה' });
const itemNames = (page) => openMenu(page).getByRole('menuitem').allTextContents();
// The user messages a request carried, in order.
const askedTexts = (call) => JSON.parse(call.body).messages.filter((m) => m.role === 'user')
  .map((m) => (typeof m.content === 'string' ? m.content : m.content[0].text));

test('keyboard: the menu opens from its button, arrows move, Escape closes, and a new answer replaces the last', async ({ page }) => {
  const key = await openWithKey(page, 'claude');
  await script(key, [streamed('claude', ['תשובה ', 'ראשונה']), streamed('claude', ['תשובה ', 'שנייה'])]);
  await send(page, 'שאלה');
  await expect(answerBubble(page)).toContainText('תשובה ראשונה');
  await expect.poll(() => storedPairs(page, 'claude')).toEqual([['user', 'שאלה'], ['bot', 'תשובה ראשונה']]);

  // The answer's button is the next stop after the question's.
  await menuOf(questionBubble(page)).focus();
  await page.keyboard.press('Tab');
  await expect(menuOf(answerBubble(page))).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(openMenu(page)).toBeVisible();
  await expect(menuOf(answerBubble(page))).toHaveAttribute('aria-expanded', 'true');
  expect(await itemNames(page)).toEqual(['תשובה חדשה', 'העתקה']);
  const item = (name) => openMenu(page).getByRole('menuitem', { name });
  await expect(item('תשובה חדשה')).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(item('העתקה')).toBeFocused();
  await page.keyboard.press('ArrowDown');
  await expect(item('תשובה חדשה')).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(openMenu(page)).toHaveCount(0);
  await expect(menuOf(answerBubble(page))).toBeFocused();
  await expect(menuOf(answerBubble(page))).toHaveAttribute('aria-expanded', 'false');

  await page.keyboard.press('Enter');
  await page.keyboard.press('Enter');
  await expect(answerBubble(page)).toContainText('תשובה שנייה');
  await expect(page.locator('#msgs .m.b')).toHaveCount(1);
  await expect(page.locator('#inp')).toBeFocused();
  await expect.poll(() => storedPairs(page, 'claude')).toEqual([['user', 'שאלה'], ['bot', 'תשובה שנייה']]);
  const calls = await callsOf(key);
  expect(calls.length).toBe(2);
  expect(JSON.parse(calls[1].body).messages.map((m) => m.role)).toEqual(['user']);
  await expect(page.locator('#msgs .mark')).toHaveCount(0);
});

test('pointer: editing the last question puts it in the composer, and sending replaces it and its answer', async ({ page }) => {
  const key = await openWithKey(page, 'gpt');
  await script(key, [streamed('gpt', ['ראשון']), streamed('gpt', ['שני']), streamed('gpt', ['שלישי'])]);
  await send(page, 'שאלה ראשונה');
  await expect(answerBubble(page)).toContainText('ראשון');
  await send(page, 'שאלה עם טעות');
  await expect(answerBubble(page)).toContainText('שני');

  // Only the last question has "edit".
  await menuOf(page.locator('#msgs .m.u').first()).click();
  expect(await itemNames(page)).toEqual(['העתקה']);
  await page.locator('#msgs .enc').click();
  await expect(openMenu(page)).toHaveCount(0);

  // Escape in the composer gives the editing up and changes nothing.
  await menuOf(questionBubble(page)).click();
  expect(await itemNames(page)).toEqual(['עריכה', 'העתקה']);
  await openMenu(page).getByRole('menuitem', { name: 'עריכה' }).click();
  await expect(page.locator('#inp')).toHaveValue('שאלה עם טעות');
  await expect(page.locator('#inp')).toBeFocused();
  const editNote = page.locator('#msgs .chip', { hasText: 'עריכת ההודעה האחרונה' });
  await expect(editNote).toBeVisible();
  await page.locator('#inp').press('Escape');
  await expect(page.locator('#inp')).toHaveValue('');
  await expect(editNote).toHaveCount(0);

  await menuOf(questionBubble(page)).click();
  await openMenu(page).getByRole('menuitem', { name: 'עריכה' }).click();
  await page.locator('#inp').fill('שאלה מתוקנת');
  await page.locator('#send').click();
  await expect(answerBubble(page)).toContainText('שלישי');
  await expect(page.locator('#msgs .m.u')).toHaveText(['שאלה ראשונה', 'שאלה מתוקנת'].map((t) => new RegExp(t)));
  await expect(page.locator('#msgs .m.b')).toHaveCount(2);
  await expect.poll(() => storedPairs(page, 'gpt')).toEqual([
    ['user', 'שאלה ראשונה'], ['bot', 'ראשון'], ['user', 'שאלה מתוקנת'], ['bot', 'שלישי'],
  ]);
  const calls = await callsOf(key);
  expect(calls.length).toBe(3);
  expect(askedTexts(calls[2])).toEqual(['שאלה ראשונה', 'שאלה מתוקנת']);
});

test('"try again" from the menu: after a failure (pointer) and after a stop (keyboard)', async ({ page }) => {
  const key = await openWithKey(page, 'grok');
  await script(key, [failing(503, 'overloaded'), streamed('grok', ['אחרי כישלון'])]);
  await send(page, 'שאלה שנכשלה');
  await expect(questionBubble(page).locator('.mark.failed')).toBeVisible();
  await menuOf(questionBubble(page)).click();
  expect(await itemNames(page)).toEqual(['נסה שוב', 'עריכה', 'העתקה']);
  await openMenu(page).getByRole('menuitem', { name: 'נסה שוב' }).click();
  await expect(answerBubble(page)).toContainText('אחרי כישלון');
  await expect(page.locator('#msgs .m.err')).toHaveCount(0);
  await expect(questionBubble(page).locator('.mark')).toHaveCount(0);
  // The text the failure gave back to the composer went with the question asked again.
  await expect(page.locator('#inp')).toHaveValue('');
  await expect.poll(() => storedPairs(page, 'grok')).toEqual([['user', 'שאלה שנכשלה'], ['bot', 'אחרי כישלון']]);

  const stopKey = await openWithKey(page, 'gemini');
  await script(stopKey, [streamed('gemini', ['חצי', ' תשובה'], { hold: 'never' }), streamed('gemini', ['תשובה שלמה'])]);
  await send(page, 'שאלה שנעצרה');
  await expect(answerBubble(page)).toContainText('חצי');
  // While the answer comes, the menu offers nothing but copying.
  await menuOf(questionBubble(page)).click();
  expect(await itemNames(page)).toEqual(['העתקה']);
  await page.keyboard.press('Escape');
  await page.locator('#inp').press('Escape');
  await expect(answerBubble(page).locator('.mark.stopped')).toBeVisible();
  await expect.poll(() => storedPairs(page, 'gemini')).toEqual([['user', 'שאלה שנעצרה'], ['bot', 'חצי', 'stopped']]);
  await menuOf(answerBubble(page)).focus();
  await page.keyboard.press('Enter');
  expect(await itemNames(page)).toEqual(['נסה שוב', 'העתקה']);
  await page.keyboard.press('Enter');
  await expect(answerBubble(page)).toContainText('תשובה שלמה');
  await expect(page.locator('#msgs .m.b')).toHaveCount(1);
  await expect.poll(() => storedPairs(page, 'gemini')).toEqual([['user', 'שאלה שנעצרה'], ['bot', 'תשובה שלמה']]);
  expect((await callsOf(stopKey)).length).toBe(2);
});

test('copy: an answer as its Markdown source, and a community message', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: APP });
  const key = await openWithKey(page, 'claude');
  const source = '**חשוב:** ראו `x = 1`\n\n- פריט';
  await script(key, [streamed('claude', [source])]);
  await send(page, 'שאלה');
  await expect(answerBubble(page).locator('strong')).toHaveText('חשוב:');
  await menuOf(answerBubble(page)).click();
  await openMenu(page).getByRole('menuitem', { name: 'העתקה' }).click();
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(source);
  await expect(menuOf(answerBubble(page))).toBeFocused();

  await page.evaluate(() => { store.set('comm_skip', true); openChat('community'); });
  await send(page, 'שלום *לכולם*');
  await menuOf(questionBubble(page)).click();
  expect(await itemNames(page)).toEqual(['העתקה']);
  await openMenu(page).getByRole('menuitem', { name: 'העתקה' }).click();
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe('שלום *לכולם*');
});
