// Voice calls in Chromium with a fake microphone: speech recognition is scripted at the platform
// boundary (support/fake-speech.js), the AI services are answered by request interception.
const { test: base, expect, seed } = require('./harness');
const { ANSWER, fakeService, sleep } = require('./gateway-fakes');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('./support/chromium');
const { installFakeSpeech } = require('./support/fake-speech');
const { stored: storedValue } = require('./support/stored');

const test = base.extend({ voices: [false, { option: true }] });
test.use({
  launchOptions: {
    executablePath: CHROMIUM_PATH,
    args: [...CHROMIUM_ARGS, '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
      '--autoplay-policy=no-user-gesture-required'],
  },
});

const PCM = Buffer.from([0, 0, 0xff, 0x7f, 0x00, 0x80, 1]).toString('base64'); // 3 samples + odd byte
const TTS_AUDIO = { json: { candidates: [{ content: { parts: [{ text: 'x' }, { inlineData: { mimeType: 'audio/L16', data: PCM } }] } }] } };
const CALL_PROMPT = 'זו שיחת קול בעברית. ענה בקצרה ובעברית טבעית.';
const LISTENING = 'מאזין בעברית…';

const isTts = (call) => call.url.includes('tts');
const isTranscription = (call) => !!(call.json && call.json.contents[0].parts.some((p) => p.inlineData));

// A page with keys for `bots`, the fake speech installed, and `bot`'s chat open.
async function callPage(page, voices, bots, bot) {
  await page.addInitScript(installFakeSpeech, { voices });
  await seed(page, {});
  for (const b of bots) await page.evaluate((k) => saveKey(k, 'test-key-' + k), b);
  await page.evaluate((k) => openChat(k), bot);
}

async function script(page, steps) {
  await page.evaluate((s) => { window.__speech.script.push(...s); }, steps);
}

const stored = async (page, k) => (await storedValue(page, 'h_' + k)) || [];
const status = (page) => page.locator('#callStat');

test('a Gemini turn is stored, drawn, spoken and followed by the next listen', async ({ page, pageErrors }) => {
  await callPage(page, false, ['gemini'], 'gemini');
  const calls = await fakeService(page, 'gemini', (c) => (isTts(c) ? TTS_AUDIO : ANSWER.gemini('שלום לך')));
  await script(page, [{ text: 'מה שלומך' }]);
  await page.click('#dial');
  await expect(page.locator('#callName')).toHaveText('גימיני');
  await expect(page.locator('#callAv')).toHaveAttribute('src', await page.evaluate(() => IMG.gemini));
  await expect.poll(() => page.evaluate(() => window.__speech.started)).toBe(2);
  await expect(status(page)).toHaveText(LISTENING);
  expect((await stored(page, 'gemini')).map((m) => [m.r, m.text])).toEqual([['user', 'מה שלומך'], ['bot', 'שלום לך']]);
  const [chat, tts] = calls;
  expect(chat.json.systemInstruction).toEqual({ parts: [{ text: CALL_PROMPT }] });
  expect(chat.headers['x-goog-api-key']).toBe('test-key-gemini');
  expect(tts.url).toContain('/models/gemini-3.8-flash-tts:generateContent');
  expect(tts.json).toEqual({
    contents: [{ parts: [{ text: 'שלום לך' }] }],
    generationConfig: { responseModalities: ['AUDIO'], speechConfig: { voiceConfig: { prebuiltVoiceConfig: { voiceName: 'Kore' } } } },
  });
  expect(await page.evaluate(() => [window.__speech.played, window.__speech.samples])).toEqual([1, 3]);
  await page.click('#callEnd');
  await expect(page.locator('#chat')).toHaveClass(/on/);
  await expect(page.locator('#msgs .m')).toHaveText([/מה שלומך/, /שלום לך/]);
  expect(await page.evaluate(() => [callActive, window.__speech.aborted])).toEqual([false, 1]);
  expect(pageErrors).toEqual([]);
});

test('silent recognition falls back to a recording sent without its codec', async ({ page, pageErrors }) => {
  await callPage(page, false, ['gemini'], 'gemini');
  const calls = await fakeService(page, 'gemini', (c) => (isTranscription(c) ? ANSWER.gemini('') : {}));
  await script(page, [{ error: 'no-speech' }]);
  await page.click('#dial');
  await expect(status(page)).toHaveText('מקליט 6 שניות – דבר עכשיו');
  await expect(status(page)).toHaveText('לא התקבל דיבור.', { timeout: 15_000 });
  await expect(page.locator('#retryVoice')).toBeVisible();
  const [t] = calls;
  expect(t.json.contents[0].parts[0]).toEqual({ text: 'Transcribe the spoken Hebrew verbatim. Return only the transcript.' });
  expect(t.json.contents[0].parts[1].inlineData.mimeType).toBe('audio/webm');
  expect(t.json.contents[0].parts[1].inlineData.data).toMatch(/^[A-Za-z0-9+/]{100,}={0,2}$/);
  expect(t.headers['x-goog-api-key']).toBe('test-key-gemini');
  expect(await stored(page, 'gemini')).toEqual([]);
  expect(pageErrors).toEqual([]);
});

test('hanging up while recording sends no transcription', async ({ page }) => {
  await callPage(page, false, ['gemini'], 'gemini');
  const calls = await fakeService(page, 'gemini', () => ANSWER.gemini('x'));
  await script(page, [{ end: true }]);
  await page.click('#dial');
  await expect(status(page)).toHaveText('מקליט 6 שניות – דבר עכשיו');
  await page.click('#callEnd');
  await sleep(7000);
  expect(calls).toEqual([]);
});

test('hanging up while the bot thinks keeps the question and drops the answer', async ({ page }) => {
  await callPage(page, false, ['gemini'], 'gemini');
  const calls = await fakeService(page, 'gemini', (c) => (isTts(c) ? TTS_AUDIO : { ...ANSWER.gemini('מאוחר'), delay: 1500 }));
  await script(page, [{ text: 'שאלה' }]);
  await page.click('#dial');
  await expect(status(page)).toHaveText('גימיני חושב…');
  await page.click('#callEnd');
  await sleep(2500);
  expect((await stored(page, 'gemini')).map((m) => m.text)).toEqual(['שאלה']);
  expect(calls.filter(isTts)).toEqual([]);
  await page.click('#dial');
  await expect(status(page)).toHaveText(LISTENING);
  await expect(page.locator('#retryVoice')).toBeHidden();
});

test('with a device, a phone command spoken in a call is carried out, not sent', async ({ page }) => {
  await callPage(page, false, ['gemini'], 'gemini');
  // A device build's bridge: the desktop's capture for listening, nothing done otherwise.
  await page.evaluate(() => {
    const desktop = window.nativeAction;
    window.nativeAction = (a) => (a === 'listen' ? desktop(a) : '');
  });
  const calls = await fakeService(page, 'gemini', () => ANSWER.gemini('x'));
  await script(page, [{ text: 'גימיני, ווליום 40 אחוז' }]);
  await page.click('#dial');
  await expect(status(page)).toHaveText('אנדרואיד לא השלים את הפעולה. בדוק שההרשאה פעילה ושהמכשיר תומך בה.');
  await expect(page.locator('#retryVoice')).toBeVisible();
  expect(calls).toEqual([]);
  expect(await stored(page, 'gemini')).toEqual([]);
});

test.describe('with a browser voice', () => {
  test.use({ voices: true });
  test('with only a Claude key: the icon calls Claude, thinks as Claude, sends nothing to Gemini, shows plain text', async ({ page, voices, pageErrors }) => {
    await callPage(page, voices, ['claude'], 'claude');
    await expect(page.locator('#dial')).toHaveAttribute('aria-label', 'חיוג לקלוד');
    const gemini = await fakeService(page, 'gemini', () => ANSWER.gemini('x'));
    const claude = await fakeService(page, 'claude', () => ({
      ...ANSWER.claude('**Transformer** הוא מודל.\n\n- שכבות *קשב*\n- `code`'), delay: 600,
    }));
    await script(page, [{ error: 'network' }, { text: 'פתח לי מסעדה בתל אביב - תוכנית עסקית' }]);
    // Every status line shown, however briefly.
    await page.evaluate(() => {
      window.statusLines = [];
      new MutationObserver(() => window.statusLines.push($('callStat').textContent))
        .observe($('callStat'), { childList: true, characterData: true, subtree: true });
    });
    await page.click('#dial');
    await expect(page.locator('#callName')).toHaveText('קלוד');
    await expect(status(page)).toHaveText(/תמלול הקלטה דורש מפתח Gemini/);
    await expect(page.locator('#retryVoice')).toBeVisible();
    await page.click('#retryVoice');
    const plain = 'Transformer הוא מודל. שכבות קשב code';
    await expect.poll(() => page.evaluate(() => window.__speech.spoken.map((s) => s.text))).toEqual([plain]);
    const lines = await page.evaluate(() => window.statusLines);
    expect(lines.slice(lines.indexOf('קלוד חושב…'))).toEqual(['קלוד חושב…', plain, LISTENING]);
    expect(gemini).toEqual([]);
    expect(claude).toHaveLength(1);
    // The sentence, a command on a device, reached Claude on the desktop.
    expect((await stored(page, 'claude')).map((m) => m.text)).toEqual([
      'פתח לי מסעדה בתל אביב - תוכנית עסקית', '**Transformer** הוא מודל.\n\n- שכבות *קשב*\n- `code`',
    ]);
    expect(pageErrors).toEqual([]);
  });

  test('a long press calls the open chat bot, spoken by the browser', async ({ page, voices }) => {
    await callPage(page, voices, ['claude'], 'claude');
    await fakeService(page, 'claude', () => ANSWER.claude('היי מקלוד'));
    await script(page, [{ text: 'שלום' }]);
    await page.locator('#send').dispatchEvent('pointerdown');
    await expect(page.locator('#callName')).toHaveText('קלוד');
    await expect.poll(() => page.evaluate(() => window.__speech.spoken)).toEqual([{ text: 'היי מקלוד', lang: 'he-IL' }]);
    await expect(status(page)).toHaveText(LISTENING);
  });
});

test('without a voice the answer is shown with the unavailable note', async ({ page }) => {
  await callPage(page, false, ['gpt'], 'gpt');
  await fakeService(page, 'gpt', () => ANSWER.gpt('תשובה'));
  await script(page, [{ text: 'שלום' }]);
  await page.evaluate(() => openCall());
  await expect(status(page)).toHaveText('תשובה · ההשמעה אינה זמינה.');
  await expect(page.locator('#retryVoice')).toBeVisible();
});

test('bad input gives the status lines, never an exception', async ({ page, pageErrors }) => {
  await callPage(page, false, ['gemini'], 'gemini');
  await fakeService(page, 'gemini', (c) => (isTts(c)
    ? { json: { candidates: [{ content: { parts: [{ text: 'no audio' }] } }] } }
    : c.json.contents.length ? { status: 500, json: { error: { message: 'boom' } } } : {}));
  await page.click('#dial');
  await page.evaluate(() => onVoiceResult('   '));
  await expect(status(page)).toHaveText('לא התקבל דיבור.');
  await page.evaluate(() => onVoiceResult(null));
  await expect(status(page)).toHaveText('לא התקבל דיבור.');
  await page.evaluate(() => onVoiceResult('א'.repeat(200_000)));
  await expect(status(page)).toHaveText('השיחה נתקלה בשגיאה: boom');
  const played = await page.evaluate(async () => {
    const out = [];
    for (const b64 of ['', 'AA==', '!!!']) {
      try {
        await playPcm16(b64, 24000);
        out.push('played');
      } catch (_) {
        out.push('refused');
      }
    }
    return out;
  });
  expect(played).toEqual(['refused', 'refused', 'refused']);
  expect(pageErrors).toEqual([]);
});

test('a refused microphone is shown in the call', async ({ page, pageErrors }) => {
  await page.addInitScript(() => {
    navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
  });
  await callPage(page, false, ['gemini'], 'gemini');
  await page.click('#dial');
  await expect(status(page)).toHaveText('אין גישה למיקרופון: Permission denied');
  expect(pageErrors).toEqual([]);
});

test('a Gemini dial from the calls tab without a key resumes once the key is saved', async ({ page }) => {
  await callPage(page, false, [], 'claude');
  await script(page, [{ hold: true }]);
  await page.evaluate(() => show('home'));
  await page.click('#navCalls');
  await page.click('#list > .featureButton');
  await expect(page.locator('#cname')).toHaveText('גימיני');
  await expect(page.locator('#kIn')).toBeVisible();
  expect(await page.evaluate(() => pendingDial)).toBe(true);
  await page.fill('#kIn', 'k1');
  await page.click('#kSave');
  await expect(page.locator('#callScr')).toHaveClass(/on/);
  await expect(status(page)).toHaveText(LISTENING);
});

test('the panel dictates a command, and a silent dictation ends the dictation', async ({ page }) => {
  await callPage(page, false, [], 'claude');
  await page.evaluate(() => show('home'));
  await page.click('#phoneOpen');
  await script(page, [{ end: true }, { error: 'network' }, { text: 'פתח גימייל' }]);
  await page.click('#phoneMic');
  await expect.poll(() => page.evaluate(() => localSpeech)).toBe(false);
  await page.click('#phoneMic');
  await expect(page.locator('#phoneStatus')).toHaveText('זיהוי דיבור אינו זמין');
  expect(await page.evaluate(() => localSpeech)).toBe(false);
  await page.click('#phoneMic');
  await expect(page.locator('#phoneStatus')).toHaveText('לא נמצאה אפליקציה אחת בשם גימייל. נסה את השם המופיע במסך הבית.');
  await expect(page.locator('#phoneText')).toHaveValue('פתח גימייל');
});
