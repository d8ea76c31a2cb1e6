// Streamed answers against the services' stand-ins on loopback, which write server-sent events
// in pieces with pauses: text growing in order for each service, characters and events cut
// across writes, stop, two chats answering at once, a reload mid-answer, and what a failed,
// refused, blocked or cut answer says.
const { test, expect } = require('./harness');
const { script, callsOf, release, EVENTS, streamed, cutInBytes, failing } = require('./stream-fakes');
const { openWithKey, send, answerBubble, stored } = require('./bot-chat');

const BOTS = ['gemini', 'claude', 'gpt', 'grok'];
const PATHS = {
  gemini: /^\/v1beta\/models\/[^/]+:streamGenerateContent\?alt=sse$/,
  claude: /^\/v1\/messages$/,
  gpt: /^\/v1\/chat\/completions$/,
  grok: /^\/v1\/chat\/completions$/,
};

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

for (const bot of BOTS) {
  test(`${bot}: the answer grows in order as its events arrive`, async ({ page }) => {
    const key = await openWithKey(page, bot);
    await script(key, [streamed(bot, ['**שלום** ', 'עולם', ' וכל', ' יושביו.'], { hold: 'rest' })]);
    await send(page, 'היי');
    await expect(answerBubble(page)).toContainText('שלום');
    await expect(answerBubble(page).locator('strong')).toHaveText('שלום');
    await expect(answerBubble(page)).not.toContainText('עולם');
    expect(await page.locator('#sIc use').getAttribute('href')).toBe('#i-stop');
    await release(key, 'rest');
    await expect(answerBubble(page)).toContainText('שלום עולם וכל יושביו.');
    await expect.poll(() => page.evaluate(() => busy)).toBe(false);
    const h = await stored(page, bot);
    expect(h.map((m) => [m.r, m.text])).toEqual([['user', 'היי'], ['bot', '**שלום** עולם וכל יושביו.']]);
    expect(h[0].waiting).toBeUndefined();
    const [call] = await callsOf(key);
    expect(call.path).toMatch(PATHS[bot]);
    if (bot !== 'gemini') expect(JSON.parse(call.body).stream).toBe(true);
    expect(await answerBubble(page).locator('.mark').count()).toBe(0);
  });

  test(`${bot}: characters and events cut across writes arrive whole`, async ({ page }) => {
    const key = await openWithKey(page, bot);
    const text = 'אבג 😀 دال — ok';
    await script(key, [cutInBytes(bot, text, 3)]);
    await send(page, 'בדיקה');
    await expect.poll(async () => (await stored(page, bot)).length).toBe(2);
    expect((await stored(page, bot))[1].text).toBe(text);
    await expect(answerBubble(page)).toContainText(text);
  });
}

test('stop: the button and Escape stop the answer, keeping what arrived, marked stopped', async ({ page }) => {
  for (const [bot, how] of [['claude', 'button'], ['gpt', 'escape']]) {
    const key = await openWithKey(page, bot);
    await script(key, [streamed(bot, ['חלק ראשון', ' חלק שני'], { hold: 'never' })]);
    await send(page, 'ספר לי');
    await expect(answerBubble(page)).toContainText('חלק ראשון');
    if (how === 'button') {
      await expect(page.locator('#send')).toHaveAttribute('aria-label', 'עצירה');
      await page.locator('#send').click();
    } else {
      await page.locator('#inp').press('Escape');
    }
    await expect(answerBubble(page).locator('.mark.stopped')).toContainText('התשובה נעצרה.');
    await expect.poll(async () => (await callsOf(key))[0].closed, how).toBe(true);
    await expect.poll(async () => (await stored(page, bot))[1], how).toMatchObject({ r: 'bot', text: 'חלק ראשון', stopped: true });
    expect(await page.locator('#sIc use').getAttribute('href')).toBe('#i-mic');
  }
});

test('two chats answer at once, and a chat reopened shows its answer still growing', async ({ page }) => {
  const gKey = await openWithKey(page, 'gemini');
  await script(gKey, [streamed('gemini', ['ג׳ מתחיל', ' וממשיך'], { hold: 'g' })]);
  await send(page, 'שאלה לגימיני');
  await expect(answerBubble(page)).toContainText('ג׳ מתחיל');
  const cKey = await openWithKey(page, 'claude');
  await script(cKey, [streamed('claude', ['ק׳ מתחיל', ' ומסיים'], { hold: 'c' })]);
  await send(page, 'שאלה לקלוד');
  await expect(answerBubble(page)).toContainText('ק׳ מתחיל');
  await expect(page.locator('#inp')).toHaveValue('');
  await release(cKey, 'c');
  await expect(answerBubble(page)).toContainText('ק׳ מתחיל ומסיים');
  await page.evaluate(() => openChat('gemini'));
  await expect(answerBubble(page)).toContainText('ג׳ מתחיל');
  await expect(answerBubble(page)).not.toContainText('וממשיך');
  await release(gKey, 'g');
  await expect(answerBubble(page)).toContainText('ג׳ מתחיל וממשיך');
  const texts = async (bot) => (await stored(page, bot)).map((m) => m.text);
  await expect.poll(() => texts('claude')).toEqual(['שאלה לקלוד', 'ק׳ מתחיל ומסיים']);
  await expect.poll(() => texts('gemini')).toEqual(['שאלה לגימיני', 'ג׳ מתחיל וממשיך']);
});

test('a reload mid-answer leaves "no answer came" with "try again", which asks again', async ({ page }) => {
  const key = await openWithKey(page, 'gpt');
  await script(key, [streamed('gpt', ['לפני', ' אחרי'], { hold: 'never' }), streamed('gpt', ['תשובה', ' שנייה'])]);
  await send(page, 'שאלה');
  await expect(answerBubble(page)).toContainText('לפני');
  await page.reload();
  await page.evaluate(() => openChat('gpt'));
  const question = page.locator('#msgs .m.u').last();
  await expect(question.locator('.mark.lost')).toContainText('לא הגיעה תשובה.');
  await question.getByRole('button', { name: 'נסה שוב' }).click();
  await expect(answerBubble(page)).toContainText('תשובה שנייה');
  await expect(question.locator('.mark')).toHaveCount(0);
  await expect.poll(async () => (await stored(page, 'gpt')).map((m) => m.text)).toEqual(['שאלה', 'תשובה שנייה']);
  expect((await stored(page, 'gpt'))[0].waiting).toBeUndefined();
  expect((await callsOf(key)).length).toBe(2);
});

// Each failure's line: what happened in Hebrew, the service's words on a line of their own.
const FAILURES = [
  ['claude', '401', failing(401, 'invalid x-api-key'), 'המפתח נדחה (401): בדוק את מפתח ה-API בהגדרות.\ninvalid x-api-key'],
  ['gpt', '429 with retry-after', failing(429, 'Rate limit reached', { 'retry-after': '17' }), "יותר מדי בקשות: השירות מבקש לחכות 17 שנ' לפני שתנסה שוב.\nRate limit reached"],
  ['gemini', '429 with the delay in its body', { status: 429, headers: { 'content-type': 'application/json' }, parts: [JSON.stringify({ error: { code: 429, message: 'Quota exceeded', details: [{ '@type': 'type.googleapis.com/google.rpc.RetryInfo', retryDelay: '41s' }] } })] }, "יותר מדי בקשות: השירות מבקש לחכות 41 שנ' לפני שתנסה שוב.\nQuota exceeded"],
  ['grok', '503', failing(503, 'upstream overloaded'), 'השירות נכשל (503): נסה שוב בעוד רגע.\nupstream overloaded'],
  ['claude', 'a refusal', streamed('claude', ['לא'], { end: 'refusal' }), 'השירות סירב לענות על השאלה.'],
  ['gpt', 'a refusal with its words', { status: 200, parts: [`data: ${JSON.stringify({ choices: [{ index: 0, delta: { refusal: "I can't help with that." }, finish_reason: null }] })}\n\n`, EVENTS.gpt.end()] }, "השירות סירב לענות על השאלה.\nI can't help with that."],
  ['gemini', 'a safety block', streamed('gemini', [''], { end: 'SAFETY' }), 'השירות סירב לענות על השאלה.\nSAFETY'],
  ['gemini', 'a blocked prompt', { status: 200, parts: [`data: ${JSON.stringify({ promptFeedback: { blockReason: 'PROHIBITED_CONTENT' } })}\n\n`] }, 'השירות סירב לענות על השאלה.\nPROHIBITED_CONTENT'],
];

test('each failure says what happened; the question is marked failed and its text goes back to the composer', async ({ page }) => {
  for (const [bot, what, reply, line] of FAILURES) {
    const key = await openWithKey(page, bot);
    await script(key, [reply]);
    await send(page, 'שאלה ' + what);
    const err = page.locator('#msgs .m.err').last();
    await expect(err, what).toHaveText(line);
    expect(await err.evaluate((e) => e.innerText), what).toBe(line);
    const question = page.locator('#msgs .m.u').last();
    await expect(question.locator('.mark.failed'), what).toContainText('לא התקבלה תשובה.');
    await expect(page.locator('#inp'), what).toHaveValue('שאלה ' + what);
    await expect.poll(async () => (await stored(page, bot)).pop(), what).toMatchObject({ text: 'שאלה ' + what, failed: true });
  }
});

test('an answer cut at the length limit is marked cut, and "continue" asks for the rest', async ({ page }) => {
  for (const [bot, why] of [['gemini', 'MAX_TOKENS'], ['claude', 'max_tokens'], ['gpt', 'length']]) {
    const key = await openWithKey(page, bot);
    await script(key, [streamed(bot, ['תחילת', ' התשובה'], { end: why }), streamed(bot, ['והמשכה.'])]);
    await send(page, 'כתוב הרבה');
    const cut = answerBubble(page).locator('.mark.cut');
    await expect(cut, bot).toContainText('התשובה נקטעה באורך המרבי.');
    await expect.poll(async () => (await stored(page, bot))[1], bot).toMatchObject({ text: 'תחילת התשובה', cut: true });
    await cut.getByRole('button', { name: 'המשך' }).click();
    await expect(answerBubble(page), bot).toContainText('והמשכה.');
    await expect.poll(async () => (await stored(page, bot)).length, bot).toBe(4);
  }
});

test('deep mode shows the streamed thinking folded above the answer', async ({ page }) => {
  const key = await openWithKey(page, 'claude');
  await page.evaluate(() => toggleDeep());
  const ev = EVENTS.claude;
  await script(key, [{ status: 200, parts: [ev.open(), ev.thought('שוקל את השאלה'), { wait: 20 }, ev.text('התשובה'), ev.end()] }]);
  await send(page, 'שאלה עמוקה');
  await expect(answerBubble(page)).toContainText('התשובה');
  const think = answerBubble(page).locator('details.think');
  await expect(think.locator('summary')).toHaveText('מחשבות');
  await expect(think).not.toHaveAttribute('open', '');
  await expect(think.locator('.thinkText')).toHaveText('שוקל את השאלה');
  const body = JSON.parse((await callsOf(key))[0].body);
  expect(body.thinking).toEqual({ type: 'enabled', budget_tokens: 8000 });
});
