// Private chat: opening every kind of chat, the key card, modes and subtitle, the menu, sending
// and its routing, one private exchange against faked services, slimHist, back, clear chat,
// drafts, the Enter key and the send button's icon.
const { test, expect } = require('./harness');

const FENCE = '```';

// The setup dialog is offered once at the first start of a profile; these tests start past it.
test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

// ----------------------------------------------------------------------------------------------
// Faked services
// ----------------------------------------------------------------------------------------------

// A promise with its resolver, to hold an answer until the test releases it.
function deferred() {
  let resolve;
  const promise = new Promise((r) => { resolve = r; });
  return { promise, resolve };
}

const isChatCompletions = (url) => new URL(url).pathname === '/v1/chat/completions';

// Routes the OpenAI-style chat path. `answer(body, n)` gives { status, body (string or object),
// wait (a promise to await first) } or a plain answer text. Returns the recorded request bodies.
async function fakeChat(page, answer) {
  const seen = [];
  await page.route(isChatCompletions, async (route) => {
    const body = route.request().postDataJSON();
    seen.push(body);
    let a = await answer(body, seen.length);
    if (typeof a === 'string') a = { body: { choices: [{ message: { content: a } }] } };
    if (a.wait) await a.wait;
    if (a.delay) await new Promise((r) => setTimeout(r, a.delay));
    if (a.abort) return route.abort('failed').catch(() => {});
    const text = typeof a.body === 'string' ? a.body : JSON.stringify(a.body);
    await route.fulfill({ status: a.status || 200, contentType: 'application/json', body: text })
      .catch(() => {});
  });
  return seen;
}

async function setKey(page, bot, key = 'sk-test-' + bot) {
  await page.evaluate(([b, k]) => saveKey(b, k), [bot, key]);
}

async function openChat(page, id) {
  await page.evaluate((c) => openChat(c), id);
}

async function typeAndSend(page, text) {
  await page.locator('#inp').fill(text);
  await page.locator('#send').click();
}

const { stored } = require('./support/stored');
const bubbleTexts = (page) => page.locator('#msgs .m:not(.err):not(#typingBubble)').evaluateAll((els) =>
  els.map((e) => [...e.children].filter((c) => !c.classList.contains('mt')).map((c) => c.textContent).join('')));

// ----------------------------------------------------------------------------------------------
// Opening chats and the key card
// ----------------------------------------------------------------------------------------------

test.describe('opening chats', () => {
  test('a bot without a key shows the key card; saving it shows the chat', async ({ page }) => {
    await openChat(page, 'gpt');
    await expect(page.locator('#chat')).toHaveClass(/\bon\b/);
    await expect(page.locator('#cname')).toHaveText('GPT');
    await expect(page.locator('#keyBox')).toBeVisible();
    await expect(page.locator('#keyBox')).toContainText('חיבור לGPT');
    await expect(page.locator('#comp')).toBeHidden();
    await expect(page.locator('#deepbar')).toBeHidden();
    await expect(page.locator('#msgs')).toBeHidden();
    const link = page.locator('#keyBox a');
    await expect(link).toHaveText('לקבלת מפתח API');
    await expect(link).toHaveAttribute('target', '_blank');
    await expect(link).toHaveAttribute('rel', /noopener/);
    await expect(page.locator('#kIn')).toHaveAttribute('type', 'password');
    await expect(page.locator('#mIn')).toHaveValue('gpt-4o-mini');

    // An empty key is refused by focusing the field.
    await page.locator('#kIn').fill('   ');
    await page.locator('#kSave').click();
    await expect(page.locator('#kIn')).toBeFocused();
    expect(await stored(page, 'k_gpt')).toBe(null);

    await page.locator('#kIn').fill('  sk-secret-123  ');
    await page.locator('#mIn').fill('');
    await page.locator('#kSave').click();
    await expect(page.locator('#comp')).toBeVisible();
    await expect(page.locator('#deepbar')).toBeVisible();
    await expect(page.locator('#keyBox')).toBeHidden();
    await expect(page.locator('#msgs .enc')).toHaveText(
      '🔒 ההודעות נשלחות ישירות אל GPT באמצעות מפתח ה-API שלך. המפתח וההיסטוריה נשמרים רק במכשיר שלך.');
    // An empty chat has no day to name.
    await expect(page.locator('#msgs .dayLine')).toHaveCount(0);
    expect(await stored(page, 'm_gpt')).toBe('gpt-4o-mini');
    // The key is kept sealed, never in the clear.
    const dump = await page.evaluate(() => JSON.stringify(localStorage));
    expect(dump).not.toContain('sk-secret-123');
    expect(await page.evaluate(() => hasKey('gpt'))).toBe(true);

    // The card from the menu is prefilled with the key, masked.
    await page.locator('#dots').click();
    await page.locator('#mKey').click();
    await expect(page.locator('#kIn')).toHaveValue('sk-secret-123');
    await expect(page.locator('#menu')).not.toHaveClass(/\bon\b/);
  });

  test('header, menu, placeholder and subtitle for each kind of chat', async ({ page }) => {
    await setKey(page, 'claude');
    await page.evaluate(() => localStorage.setItem('contacts',
      JSON.stringify([{ id: '1700000000000', name: 'אמא', phone: '050-1234567' }])));
    const kinds = [
      { id: 'claude', name: 'קלוד', place: 'הודעה', sub: 'מחובר', model: true, key: 'מפתח API והגדרות' },
      { id: 'community', name: 'הקהילה', place: 'הודעה לקהילה', sub: null, model: false, key: 'מפתחות API' },
      { id: 'contact:1700000000000', name: 'אמא', place: 'הודעה בVezizov', sub: '050-1234567', model: false, key: null },
      { id: 'contact:404', name: 'איש קשר', place: 'הודעה בVezizov', sub: '', model: false, key: null },
    ];
    for (const k of kinds) {
      await openChat(page, k.id);
      await expect(page.locator('#cname')).toHaveText(k.name);
      await expect(page.locator('#inp')).toHaveAttribute('placeholder', k.place);
      if (k.sub !== null) await expect(page.locator('#csub')).toHaveText(k.sub);
      expect(await stored(page, 'last_chat')).toBe(k.id);
      await page.locator('#dots').click();
      await expect(page.locator('#menu')).toHaveClass(/\bon\b/);
      for (const item of ['#mModel', '#mDeep', '#mApk']) {
        if (k.model) await expect(page.locator(item)).toBeVisible();
        else await expect(page.locator(item)).toBeHidden();
      }
      if (k.key) await expect(page.locator('#mKey')).toHaveText(k.key);
      else await expect(page.locator('#mKey')).toBeHidden();
      await expect(page.locator('#mClear')).toHaveText('נקה שיחה');
      // A click elsewhere closes the menu.
      await page.locator('#cname').click();
      await expect(page.locator('#menu')).not.toHaveClass(/\bon\b/);
      await expect(page.locator('#deepbar')).toBeVisible({ visible: k.model });
    }
    await openChat(page, 'contact:404');
    await expect(page.locator('#cavw')).toHaveText('?');
  });

  test('opening a chat drops the pending attachment and closes the panels', async ({ page }) => {
    await setKey(page, 'gpt');
    await openChat(page, 'gpt');
    await page.locator('#fileInp').setInputFiles({ name: 'a.txt', mimeType: 'text/plain', buffer: Buffer.from('x') });
    await expect(page.locator('#attbar')).toHaveClass(/\bon\b/);
    await page.evaluate(() => { $('emojiBox').classList.add('on'); $('sheet').style.display = 'flex'; });
    await openChat(page, 'gpt');
    await expect(page.locator('#attbar')).not.toHaveClass(/\bon\b/);
    expect(await page.evaluate(() => pendingAtt)).toBe(null);
    await expect(page.locator('#emojiBox')).not.toHaveClass(/\bon\b/);
    await expect(page.locator('#sheet')).toBeHidden();
  });
});

// ----------------------------------------------------------------------------------------------
// Modes and the subtitle
// ----------------------------------------------------------------------------------------------

test.describe('modes', () => {
  test('deep mode, APK mode and their refusals', async ({ page }) => {
    await setKey(page, 'grok');
    await openChat(page, 'grok');
    const apk = page.locator('#apkBtn');
    await expect(apk).toHaveClass(/\bdis\b/);
    await apk.click();
    await expect(page.locator('#msgs > .chip').last()).toHaveText('יצירת APK עובדת רק במצב מעמיק. הפעל קודם את מצב מעמיק.');
    expect(await stored(page, 'apk_grok')).toBe(null);
    await expect(apk).not.toHaveClass(/\bon\b/);

    await page.locator('#deepBtn').click();
    await expect(page.locator('#deepBtn')).toHaveClass(/\bon\b/);
    await expect(apk).not.toHaveClass(/\bdis\b/);
    await expect(page.locator('#csub')).toHaveText('מצב מעמיק פעיל');
    await expect(page.locator('#mDeep')).toHaveText('מצב מעמיק: פעיל (לחץ לכיבוי)');
    await expect(page.locator('#msgs > .chip').last()).toContainText('מצב מעמיק הופעל');

    await page.locator('#dots').click();
    await page.locator('#mApk').click();
    await expect(apk).toHaveClass(/\bon\b/);
    await expect(page.locator('#csub')).toHaveText('מצב מעמיק + יצירת APK פעיל');
    await expect(page.locator('#mApk')).toHaveText('יצירת APK: פעיל (לחץ לכיבוי)');
    await expect(page.locator('#msgs > .chip').last()).toContainText('מצב יצירת APK הופעל');

    // Turning deep mode off turns APK mode off too.
    await page.locator('#deepBtn').click();
    expect(await stored(page, 'deep_grok')).toBe(false);
    expect(await stored(page, 'apk_grok')).toBe(false);
    await expect(apk).not.toHaveClass(/\bon\b/);
    await expect(page.locator('#csub')).toHaveText('מחובר');
    await expect(page.locator('#mApk')).toHaveText('יצירת APK: כבוי (דורש מצב מעמיק)');
    await expect(page.locator('#msgs > .chip').last()).toHaveText('מצב מעמיק כובה.');
  });

  test('deep mode counts the seconds of a pending answer, then shows the idle text', async ({ page }) => {
    await setKey(page, 'gpt');
    const release = deferred();
    const seen = await fakeChat(page, () => ({ wait: release.promise, body: { choices: [{ message: { content: 'תשובה' } }] } }));
    await page.evaluate(() => { store.set('deep_gpt', true); store.set('apk_gpt', true); });
    await openChat(page, 'gpt');
    await typeAndSend(page, 'בנה משחק');
    await expect(page.locator('#csub')).toHaveText("בונה אפליקציה... 0 שנ'");
    await expect(page.locator('#csub')).toHaveClass('ty');
    await expect(page.locator('#csub')).toHaveText("בונה אפליקציה... 1 שנ'", { timeout: 3000 });
    // The default model takes no reasoning setting, so deep mode sends none to it.
    expect(seen[0].reasoning_effort).toBeUndefined();
    expect(seen[0].messages[0].role).toBe('system');
    expect(seen[0].messages[0].content.startsWith(await page.evaluate(() => HTML_HINT))).toBe(true);
    release.resolve();
    await expect(page.locator('#csub')).toHaveText('מצב מעמיק + יצירת APK פעיל');
    await expect(page.locator('#csub')).not.toHaveClass('ty');
    const h = await stored(page, 'h_gpt');
    expect(h.map((m) => [m.r, m.text, !!m.apk])).toEqual([['user', 'בנה משחק', false], ['bot', 'תשובה', true]]);

    await page.evaluate(() => store.set('apk_gpt', false));
    const release2 = deferred();
    await page.unroute(isChatCompletions);
    await fakeChat(page, () => ({ wait: release2.promise, body: { choices: [{ message: { content: 'ok' } }] } }));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'שאלה');
    await expect(page.locator('#csub')).toHaveText("חושב לעומק... 0 שנ'");
    release2.resolve();
    await expect(page.locator('#csub')).toHaveText('מצב מעמיק פעיל');
  });

  test('outside deep mode the subtitle reads "מקליד/ה..." with the typing bubble', async ({ page }) => {
    await setKey(page, 'gpt');
    const release = deferred();
    await fakeChat(page, () => ({ wait: release.promise, body: { choices: [{ message: { content: 'hi' } }] } }));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'hello');
    await expect(page.locator('#csub')).toHaveText('מקליד/ה...');
    await expect(page.locator('#typingBubble')).toHaveCount(1);
    // Another bot chat opened meanwhile shows its own idle text, not the pending one.
    await setKey(page, 'grok');
    await openChat(page, 'grok');
    await expect(page.locator('#csub')).toHaveText('מחובר');
    await openChat(page, 'gpt');
    await expect(page.locator('#csub')).toHaveText('מקליד/ה...');
    release.resolve();
    await expect(page.locator('#typingBubble')).toHaveCount(0);
    await expect(page.locator('#csub')).toHaveText('מחובר');
    expect(await bubbleTexts(page)).toEqual(['hello', 'hi']);
  });
});

// ----------------------------------------------------------------------------------------------
// One private exchange
// ----------------------------------------------------------------------------------------------

test.describe('private exchange', () => {
  test('a question and its answer are shown and stored', async ({ page, pageErrors }) => {
    await setKey(page, 'gpt', 'sk-live');
    const seen = await fakeChat(page, () => `הנה:\n${FENCE}html\n<title>X</title>\n${FENCE}`);
    await openChat(page, 'gpt');
    await page.locator('#inp').fill('  צור דף  ');
    await page.locator('#inp').press('Enter');
    await expect(page.locator('#msgs .m.b .code')).toHaveCount(1);
    expect(seen).toHaveLength(1);
    expect(seen[0].model).toBe('gpt-4o-mini');
    expect(seen[0].messages.slice(1)).toEqual([{ role: 'user', content: 'צור דף' }]);
    await expect(page.locator('#inp')).toHaveValue('');
    expect(await stored(page, 'draft_gpt')).toBe('');
    const h = await stored(page, 'h_gpt');
    expect(h.map((m) => [m.r, m.text])).toEqual([['user', 'צור דף'], ['bot', `הנה:\n${FENCE}html\n<title>X</title>\n${FENCE}`]]);
    expect(h[0].att).toBe(null);
    expect(h[1].apk).toBe(false);
    await expect(page.locator('#msgs .m.b .code button', { hasText: 'הורד APK' })).toHaveCount(0);
    expect(pageErrors).toEqual([]);
  });

  test('a failure keeps the question and shows the service message', async ({ page, pageErrors }) => {
    await setKey(page, 'gpt');
    const seen = await fakeChat(page, (body, n) => (n === 1
      ? { status: 401, body: { error: { message: 'Incorrect API key provided' } } }
      : 'שתי ההודעות הגיעו'));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'ראשונה');
    await expect(page.locator('#msgs .m.err')).toHaveText('המפתח נדחה (401): בדוק את מפתח ה-API בהגדרות.\nIncorrect API key provided');
    await expect(page.locator('#csub')).toHaveText('מחובר');
    expect((await stored(page, 'h_gpt')).map((m) => m.text)).toEqual(['ראשונה']);
    // The next message sends both user messages in a row.
    await typeAndSend(page, 'שנייה');
    await expect(page.locator('#msgs .m.b')).toHaveText(/שתי ההודעות הגיעו/);
    expect(seen[1].messages.slice(1)).toEqual([{ role: 'user', content: 'ראשונה' }, { role: 'user', content: 'שנייה' }]);
    expect(pageErrors).toEqual([]);
  });

  test('bad answers give an error line or "(אין תשובה)" and lose nothing', async ({ page, pageErrors }) => {
    test.setTimeout(180_000);
    await setKey(page, 'gpt');
    // One unbroken word: without break opportunities its layout takes minutes.
    const huge = 'א'.repeat(600_000);
    const answers = [
      { body: 'not json at all', want: { bot: '(אין תשובה)' } },
      { body: '', want: { bot: '(אין תשובה)' } },
      { body: { choices: [] }, want: { bot: '(אין תשובה)' } },
      { body: { choices: [{ message: { content: 42 } }] }, want: { bot: '(אין תשובה)' } },
      { body: [1, 2, 3], want: { bot: '(אין תשובה)' } },
      { status: 500, body: '<html>upstream died</html>', want: { err: 'השירות נכשל (500): נסה שוב בעוד רגע.' } },
      { status: 503, body: { error: { message: 7 } }, want: { err: 'השירות נכשל (503): נסה שוב בעוד רגע.' } },
      { abort: true, want: { err: 'אין חיבור לאינטרנט. אשלח שוב כשהחיבור יחזור.' } },
      { body: { choices: [{ message: { content: huge } }] }, want: { bot: huge } },
      { delay: 2500, body: { choices: [{ message: { content: 'איטי' } }] }, want: { bot: 'איטי' } },
    ];
    let i = 0;
    await fakeChat(page, () => answers[i]);
    await openChat(page, 'gpt');
    for (; i < answers.length; i++) {
      const q = 'שאלה ' + i;
      await typeAndSend(page, q);
      const want = answers[i].want;
      if (want.err) {
        await expect(page.locator('#msgs .m.err').last()).toHaveText(want.err, { timeout: 30000 });
      } else {
        await expect.poll(async () => (await stored(page, 'h_gpt')).at(-1).text, { timeout: 30000 }).toBe(want.bot);
      }
      await expect.poll(() => page.evaluate(() => busy)).toBe(false);
      const h = await stored(page, 'h_gpt');
      expect(h.filter((m) => m.r === 'user').map((m) => m.text)).toContain(q);
    }
    await expect(page.locator('#msgs .m.b').last()).toHaveText(/איטי/);
    expect(pageErrors).toEqual([]);
  });

  test('an answer that arrives after the user left is shown on return', async ({ page }) => {
    await setKey(page, 'gpt');
    await setKey(page, 'claude');
    const release = deferred();
    await fakeChat(page, () => ({ wait: release.promise, body: { choices: [{ message: { content: 'מאוחר' } }] } }));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'שאלה');
    await page.locator('#back').click();
    await expect(page.locator('#home')).toHaveClass(/\bon\b/);
    await openChat(page, 'claude');
    release.resolve();
    await expect.poll(async () => (await stored(page, 'h_gpt')).length).toBe(2);
    // Nothing of it reached the other chat's screen.
    await expect(page.locator('#msgs')).not.toContainText('מאוחר');
    await expect(page.locator('#typingBubble')).toHaveCount(0);
    await openChat(page, 'gpt');
    expect(await bubbleTexts(page)).toEqual(['שאלה', 'מאוחר']);
  });

  test('returning before the answer arrives shows it on arrival', async ({ page }) => {
    await setKey(page, 'gpt');
    const release = deferred();
    await fakeChat(page, () => ({ wait: release.promise, body: { choices: [{ message: { content: 'הגיע' } }] } }));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'שאלה');
    await openChat(page, 'community');
    await openChat(page, 'gpt');
    expect(await bubbleTexts(page)).toEqual(['שאלה']);
    await expect(page.locator('#typingBubble')).toHaveCount(1);
    await expect(page.locator('#csub')).toHaveText('מקליד/ה...');
    release.resolve();
    await expect(page.locator('#typingBubble')).toHaveCount(0);
    await expect(page.locator('#msgs .m.b')).toHaveText(/הגיע/);
    expect(await bubbleTexts(page)).toEqual(['שאלה', 'הגיע']);
  });

  test('clearing a chat while its answer is pending keeps only that answer', async ({ page }) => {
    await setKey(page, 'gpt');
    const release = deferred();
    await fakeChat(page, () => ({ wait: release.promise, body: { choices: [{ message: { content: 'רק אני' } }] } }));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'שאלה');
    await page.locator('#dots').click();
    await page.locator('#mClear').click();
    expect(await stored(page, 'h_gpt')).toEqual([]);
    await expect(page.locator('#msgs .m:not(#typingBubble)')).toHaveCount(0);
    await expect(page.locator('#typingBubble')).toHaveCount(1);
    release.resolve();
    await expect.poll(async () => (await stored(page, 'h_gpt')).map((m) => m.text)).toEqual(['רק אני']);
    expect(await bubbleTexts(page)).toEqual(['רק אני']);
  });

  test('a send to another chat while an answer is pending goes out at once with its attachment', async ({ page }) => {
    await setKey(page, 'gpt');
    await setKey(page, 'grok');
    const release = deferred();
    const seen = await fakeChat(page, () => ({ wait: release.promise, body: { choices: [{ message: { content: 'x' } }] } }));
    await openChat(page, 'gpt');
    await typeAndSend(page, 'ראשונה');
    await openChat(page, 'grok');
    await page.locator('#fileInp').setInputFiles({ name: 'n.txt', mimeType: 'text/plain', buffer: Buffer.from('data') });
    await expect(page.locator('#attName')).toHaveText('n.txt');
    await page.locator('#inp').fill('שנייה');
    await page.locator('#inp').press('Enter');
    // Each chat has its own pending answer: the second question does not wait for the first.
    await expect.poll(() => seen.length).toBe(2);
    await expect(page.locator('#inp')).toHaveValue('');
    expect(await page.evaluate(() => pendingAtt)).toBe(null);
    release.resolve();
    await expect.poll(() => page.evaluate(() => busy)).toBe(false);
    await expect.poll(async () => ((await stored(page, 'h_grok')) || []).length).toBe(2);
    const h = await stored(page, 'h_grok');
    expect(h[0].text).toBe('שנייה');
    expect(h[0].att).toMatchObject({ kind: 'text', name: 'n.txt', text: 'data' });
  });

  test('an attachment alone is sent with its placeholder text', async ({ page }) => {
    await setKey(page, 'gpt');
    const seen = await fakeChat(page, () => 'קיבלתי');
    await openChat(page, 'gpt');
    await page.locator('#fileInp').setInputFiles({ name: 'data.csv', mimeType: 'text/csv', buffer: Buffer.from('a,b\n1,2') });
    await expect(page.locator('#attbar')).toHaveClass(/\bon\b/);
    await expect(page.locator('#attImg')).toBeHidden();
    // A pending attachment does not change the microphone icon.
    await expect(page.locator('#sIc use')).toHaveAttribute('href', '#i-mic');
    await page.locator('#send').click();
    await expect(page.locator('#msgs .m.b')).toHaveText(/קיבלתי/);
    const h = await stored(page, 'h_gpt');
    expect(h[0].text).toBe('(קובץ מצורף: data.csv)');
    expect(h[0].att).toEqual({ kind: 'text', text: 'a,b\n1,2', name: 'data.csv' });
    expect(seen[0].messages[1].content).toBe('(קובץ מצורף: data.csv)\n\n[תוכן קובץ מצורף data.csv]:\na,b\n1,2');
    await expect(page.locator('#attbar')).not.toHaveClass(/\bon\b/);
    await expect(page.locator('#msgs .m.u .chip')).toHaveText('📎 data.csv');
  });
});

// ----------------------------------------------------------------------------------------------
// slimHist
// ----------------------------------------------------------------------------------------------

test.describe('slimHist', () => {
  test('sends the last 20 from a user message on, with code only in the latest answer', async ({ page }) => {
    const out = await page.evaluate((F) => {
      const h = [];
      for (let i = 0; i < 25; i++) {
        // Indices 5 and 6 are bot messages at the front of the last 20; 10, 16 and 22 hold code.
        const bot = i === 5 || i === 6 || i % 2 === 0;
        const code = i === 10 || i === 16 || i === 22;
        h.push({ r: bot ? 'bot' : 'user', text: code ? `a${i}\n${F}js\nx${i}\n${F}\nb${i} ${F}open` : 'm' + i, t: i });
      }
      const before = JSON.stringify(h);
      const s = slimHist(h);
      return { s, same: JSON.stringify(h) === before };
    }, FENCE);
    expect(out.same).toBe(true);
    expect(out.s.map((m) => m.t)).toEqual([7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24]);
    expect(out.s[0].r).toBe('user');
    const marker = '[קוד קודם הוסר מההיסטוריה כדי לחסוך במכסה]';
    expect(out.s.find((m) => m.t === 10).text).toBe(`a10\n${marker}\nb10 ${marker}`);
    expect(out.s.find((m) => m.t === 16).text).toBe(`a16\n${marker}\nb16 ${marker}`);
    expect(out.s.find((m) => m.t === 22).text).toBe(`a22\n${FENCE}js\nx22\n${FENCE}\nb22 ${FENCE}open`);
  });

  test('edge cases', async ({ page }) => {
    const r = await page.evaluate((F) => [
      slimHist([]),
      slimHist([{ r: 'bot', text: 'a', t: 1 }]),
      slimHist([{ r: 'user', text: `${F}x${F}`, t: 1 }, { r: 'bot', text: `${F}y${F}`, t: 2 }, { r: 'bot', text: 'z', t: 3 }])
        .map((m) => m.text),
    ], FENCE);
    expect(r).toEqual([[], [], [`${FENCE}x${FENCE}`, `${FENCE}y${FENCE}`, 'z']]);
  });
});

// ----------------------------------------------------------------------------------------------
// Community and contact routing
// ----------------------------------------------------------------------------------------------

test.describe('routing and other controls', () => {
  test('community and contact messages go to their own chats', async ({ page }) => {
    await page.evaluate(() => {
      localStorage.setItem('contacts', JSON.stringify([{ id: '17', name: 'דנה', phone: '+972 50-111' }]));
      store.set('comm_skip', true);
      // The messenger link's default is a placeholder, which refuses to open.
      SETTINGS.messengerLink = 'https://chat.vezizov.test';
      window.open = (url) => { window.__opened = String(url); return null; };
    });
    await openChat(page, 'community');
    await typeAndSend(page, 'שלום לכולם');
    const hc = await stored(page, 'h_community');
    expect(hc.map((m) => [m.r, m.text, m.att])).toEqual([['user', 'שלום לכולם', null]]);
    await expect(page.locator('#msgs .m.u')).toHaveCount(1);

    await openChat(page, 'contact:17');
    await expect(page.locator('#msgs .enc')).toContainText('הודעה שתשלח כאן');
    await expect(page.locator('#deepbar')).toBeHidden();
    await typeAndSend(page, 'מה נשמע');
    expect(new URL(await page.evaluate(() => window.__opened)).pathname).toBe('/97250111');
    expect((await stored(page, 'h_contact:17')).map((m) => m.text)).toEqual(['מה נשמע']);

    // Clearing a contact chat empties its list and keeps the phone as subtitle.
    await page.locator('#dots').click();
    await page.locator('#mClear').click();
    await expect(page.locator('#msgs .m')).toHaveCount(0);
    await expect(page.locator('#csub')).toHaveText('+972 50-111');
    expect(await stored(page, 'h_contact:17')).toEqual([]);
  });

  test('the send icon, and the stop click of a community run', async ({ page }) => {
    await page.evaluate(() => store.set('comm_skip', true));
    await openChat(page, 'community');
    const icon = page.locator('#sIc use');
    await expect(icon).toHaveAttribute('href', '#i-mic');
    await page.locator('#inp').fill('x');
    await expect(icon).toHaveAttribute('href', '#i-send');
    await page.locator('#inp').fill('   ');
    await expect(icon).toHaveAttribute('href', '#i-mic');
    const before = await page.evaluate(() => { setRunning(true); return runId; });
    await expect(icon).toHaveAttribute('href', '#i-stop');
    await page.locator('#fileInp').setInputFiles({ name: 'a.txt', mimeType: 'text/plain', buffer: Buffer.from('x') });
    await page.locator('#send').click();
    expect(await page.evaluate(() => [running, runId])).toEqual([false, before + 1]);
    await expect(icon).toHaveAttribute('href', '#i-mic');
    // The click stopped the run and sent nothing.
    expect(await stored(page, 'h_community')).toBe(null);
  });

  test('back, drafts and the stored last chat', async ({ page }) => {
    await setKey(page, 'gpt');
    await setKey(page, 'claude');
    await openChat(page, 'gpt');
    await page.locator('#inp').fill('טיוטה\nשורה ');
    await openChat(page, 'claude');
    await expect(page.locator('#inp')).toHaveValue('');
    await page.evaluate(() => { setRunning(true); });
    const id = await page.evaluate(() => runId);
    await page.locator('#back').click();
    await expect(page.locator('#home')).toHaveClass(/\bon\b/);
    expect(await page.evaluate(() => [cur, running, runId])).toEqual(['claude', false, id + 1]);
    await openChat(page, 'gpt');
    await expect(page.locator('#inp')).toHaveValue('טיוטה\nשורה ');
    expect(await stored(page, 'draft_gpt')).toBe('טיוטה\nשורה ');
  });

  // With a fine pointer Enter sends at any width (touch-only devices: composer-input.test.js).
  for (const [width, shift, sends] of [[1280, false, true], [1280, true, false], [700, false, true], [600, false, true], [600, true, false]]) {
    test(`Enter at ${width}px${shift ? ' with Shift' : ''} ${sends ? 'sends' : 'adds a line'}`, async ({ page }) => {
      await page.setViewportSize({ width, height: 800 });
      await page.evaluate(() => store.set('comm_skip', true));
      await openChat(page, 'community');
      await page.locator('#inp').fill('שורה');
      await page.locator('#inp').press(shift ? 'Shift+Enter' : 'Enter');
      if (sends) {
        await expect(page.locator('#inp')).toHaveValue('');
        expect((await stored(page, 'h_community')).map((m) => m.text)).toEqual(['שורה']);
      } else {
        await expect(page.locator('#inp')).toHaveValue('שורה\n');
        expect(await stored(page, 'h_community')).toBe(null);
      }
    });
  }

  test('holding the microphone for 380 ms starts a call; a shorter press or another icon does not', async ({ page }) => {
    await setKey(page, 'gemini');
    await openChat(page, 'gemini');
    // Each call raises sessionId twice: once when it starts and once when it is hung up here.
    const calls = () => page.evaluate(() => {
      if (callActive) closeCall();
      return sessionId / 2;
    });
    const hold = async (ms) => {
      await page.locator('#send').hover();
      await page.mouse.down();
      await page.waitForTimeout(ms);
      await page.mouse.up();
    };
    await hold(120);
    expect(await calls()).toBe(0);
    await hold(700);
    expect(await calls()).toBe(1);
    // With text the icon is the paper plane: the release sends (to a blocked service), no call.
    await page.locator('#inp').fill('טקסט');
    await hold(700);
    expect(await calls()).toBe(1);
  });

  test('files over 8 MiB are refused with a note; 8 MiB exactly is accepted', async ({ page }) => {
    await setKey(page, 'gpt');
    await openChat(page, 'gpt');
    // Made in the page: handing 8 MiB through the automation channel is slow.
    const pick = (name, size) => page.evaluate(([n, s]) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(s).fill(97)], n, { type: 'text/plain' }));
      $('fileInp').files = dt.files;
      $('fileInp').dispatchEvent(new Event('change'));
    }, [name, size]);
    await pick('big.txt', 8388609);
    await expect(page.locator('#msgs > .chip').last()).toHaveText('הקובץ גדול מדי (מעל 8MB).');
    expect(await page.evaluate(() => pendingAtt)).toBe(null);
    await pick('ok.txt', 8388608);
    await expect(page.locator('#attName')).toHaveText('ok.txt');
    expect(await page.evaluate(() => pendingAtt.text.length)).toBe(20000);
    expect(await page.evaluate(() => $('fileInp').value)).toBe('');
    await page.locator('#attX').click();
    await expect(page.locator('#attbar')).not.toHaveClass(/\bon\b/);
    await expect(page.locator('#attName')).toHaveText('');
    const png = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');
    await page.locator('#fileInp').setInputFiles({ name: 'p.png', mimeType: 'image/png', buffer: png });
    await expect(page.locator('#attImg')).toBeVisible();
    expect(await page.evaluate(() => [pendingAtt.kind, pendingAtt.mime, pendingAtt.data.length > 20])).toEqual(['image', 'image/png', true]);
  });
});
