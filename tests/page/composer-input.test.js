// Input in the composer: Enter by the kind of input (fine pointer or touch) at a narrow and a
// wide window, dictation on the microphone's click (speech recognition replaced at the platform
// boundary, and the recording Gemini transcribes), and files dropped on the chat or pasted.
const { test, expect, seed } = require('./harness');
const { ANSWER, fakeService } = require('./gateway-fakes');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('./support/chromium');
const { stored } = require('./support/stored');

test.use({
  launchOptions: {
    executablePath: CHROMIUM_PATH,
    args: [...CHROMIUM_ARGS, '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
  },
});

const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');

async function claudeChat(page, keys = ['claude']) {
  await seed(page, {});
  for (const k of keys) await page.evaluate((b) => saveKey(b, 'test-key-' + b), k);
  const calls = await fakeService(page, 'claude', () => ANSWER.claude('תשובה'));
  await page.evaluate(() => openChat('claude'));
  return calls;
}

/* ---------- Enter ---------- */

for (const width of [500, 1280]) {
  for (const touch of [false, true]) {
    test.describe(`${width} px, ${touch ? 'touch only' : 'fine pointer'}`, () => {
      test.use({ viewport: { width, height: 800 }, hasTouch: touch });
      test(`Enter ${touch ? 'adds a line' : 'sends'}; Shift+Enter adds a line`, async ({ page }) => {
        const calls = await claudeChat(page);
        await page.fill('#inp', 'שורה');
        await page.press('#inp', 'Shift+Enter');
        await expect(page.locator('#inp')).toHaveValue('שורה\n');
        await page.press('#inp', 'Enter');
        if (touch) {
          await expect(page.locator('#inp')).toHaveValue('שורה\n\n');
          expect(calls).toEqual([]);
        } else {
          await expect(page.locator('#inp')).toHaveValue('');
          await expect.poll(() => calls.length).toBe(1);
        }
      });
    });
  }
}

test.describe('touch with a hardware keyboard', () => {
  test.use({ viewport: { width: 500, height: 800 }, hasTouch: true });
  test('once a key only a hardware keyboard has is pressed, Enter sends', async ({ page }) => {
    const calls = await claudeChat(page);
    await page.fill('#inp', 'שלום');
    await page.press('#inp', 'ArrowLeft');
    await page.press('#inp', 'Enter');
    await expect(page.locator('#inp')).toHaveValue('');
    await expect.poll(() => calls.length).toBe(1);
  });
});

/* ---------- dictation ---------- */

// A speech recognition the test drives: window.__hear(text) gives a result, window.__fail(error)
// an error; each ends the recognition as the browser's does.
function installRecognition() {
  window.__recognitions = [];
  class DrivenRecognition {
    start() {
      window.__recognitions.push(this);
    }
    stop() {
      if (this.onend) this.onend();
    }
    abort() {}
  }
  const last = () => window.__recognitions[window.__recognitions.length - 1];
  window.__hear = (text) => {
    const r = last();
    r.onresult({ results: [[{ transcript: text }]] });
    if (r.onend) r.onend();
  };
  window.__fail = (error) => {
    const r = last();
    r.onerror({ error });
    if (r.onend) r.onend();
  };
  window.SpeechRecognition = DrivenRecognition;
  window.webkitSpeechRecognition = DrivenRecognition;
}

test('a short click dictates in Hebrew into the field at the caret and sends nothing', async ({ page, pageErrors }) => {
  await page.addInitScript(installRecognition);
  const calls = await claudeChat(page);
  await page.click('#send');
  await expect.poll(() => page.evaluate(() => window.__recognitions.length)).toBe(1);
  expect(await page.evaluate(() => window.__recognitions[0].lang)).toBe('he-IL');
  await expect(page.locator('#send')).toHaveAttribute('aria-pressed', 'true');
  // Typed while listening: the words land where the caret is.
  await page.fill('#inp', 'אמרתי: .');
  await page.evaluate(() => $('inp').setSelectionRange(7, 7));
  await page.evaluate(() => window.__hear('שלום עולם'));
  await expect(page.locator('#inp')).toHaveValue('אמרתי: שלום עולם.');
  await expect(page.locator('#send')).toHaveAttribute('aria-pressed', 'false');
  await page.waitForTimeout(300);
  expect(calls).toEqual([]);
  expect((await stored(page, 'h_claude')) || []).toEqual([]);
  expect(pageErrors).toEqual([]);
});

test('failed recognition with a Gemini key records until the second click, then Gemini transcribes', async ({ page, pageErrors }) => {
  await page.addInitScript(installRecognition);
  await claudeChat(page, ['claude', 'gemini']);
  const gemini = await fakeService(page, 'gemini', () => ANSWER.gemini('טקסט מוקלט'));
  await page.click('#send');
  await expect.poll(() => page.evaluate(() => window.__recognitions.length)).toBe(1);
  await page.evaluate(() => window.__fail('network'));
  await page.waitForTimeout(1200);
  await page.click('#send');
  await expect(page.locator('#inp')).toHaveValue('טקסט מוקלט');
  expect(gemini).toHaveLength(1);
  const part = gemini[0].json.contents[0].parts[1].inlineData;
  expect(part.mimeType).toBe('audio/webm');
  expect(part.data).toMatch(/^[A-Za-z0-9+/]{100,}={0,2}$/);
  expect(gemini[0].headers['x-goog-api-key']).toBe('test-key-gemini');
  expect(pageErrors).toEqual([]);
});

test('without recognition and without a Gemini key a note says what is missing', async ({ page }) => {
  await page.addInitScript(() => {
    delete window.SpeechRecognition;
    delete window.webkitSpeechRecognition;
  });
  await claudeChat(page);
  const gemini = await fakeService(page, 'gemini', () => ANSWER.gemini('x'));
  await page.click('#send');
  await expect(page.locator('#msgs .chip').last()).toHaveText(/ההכתבה אינה זמינה.*מפתח Gemini/);
  await expect(page.locator('#send')).toHaveAttribute('aria-pressed', 'false');
  expect(gemini).toEqual([]);
});

/* ---------- drop and paste ---------- */

// Dispatches `type` on the element `id` carrying files [{ name, type, b64 | size }]; resolves to
// whether the page took the event (prevented its default).
function fireWithFiles(page, id, type, files) {
  return page.evaluate(([target, kind, list]) => {
    const dt = new DataTransfer();
    for (const f of list) {
      const bytes = f.b64 ? Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0)) : new Uint8Array(f.size);
      dt.items.add(new File([bytes], f.name, { type: f.type }));
    }
    const init = { bubbles: true, cancelable: true };
    const e = kind === 'paste'
      ? new ClipboardEvent('paste', { ...init, clipboardData: dt })
      : new DragEvent(kind, { ...init, dataTransfer: dt });
    return !document.getElementById(target).dispatchEvent(e);
  }, [id, type, files]);
}

const IMAGE = { name: 'image.png', type: 'image/png', b64: PNG.toString('base64') };

test('a file dropped on the chat becomes the attachment', async ({ page, pageErrors }) => {
  await claudeChat(page);
  expect(await fireWithFiles(page, 'msgs', 'dragover', [IMAGE])).toBe(true);
  expect(await fireWithFiles(page, 'msgs', 'drop', [IMAGE])).toBe(true);
  await expect(page.locator('#attName')).toHaveText('image.png');
  expect(await page.evaluate(() => [pendingAtt.kind, pendingAtt.mime, pendingAtt.data])).toEqual(['image', 'image/png', PNG.toString('base64')]);
  await expect(page.locator('#attImg')).toBeVisible();
  expect(pageErrors).toEqual([]);
});

test('an image pasted from the clipboard becomes the attachment; pasted text stays text', async ({ page }) => {
  await claudeChat(page);
  expect(await fireWithFiles(page, 'inp', 'paste', [])).toBe(false);
  expect(await page.evaluate(() => pendingAtt)).toBe(null);
  expect(await fireWithFiles(page, 'inp', 'paste', [IMAGE])).toBe(true);
  await expect(page.locator('#attName')).toHaveText('image.png');
  expect(await page.evaluate(() => pendingAtt.kind)).toBe('image');
});

test('drop and paste keep the picker\'s limits and messages', async ({ page }) => {
  await claudeChat(page);
  await fireWithFiles(page, 'msgs', 'drop', [{ name: 'big.png', type: 'image/png', size: 8388609 }]);
  await expect(page.locator('#msgs .chip').last()).toHaveText('הקובץ גדול מדי (מעל 8MB).');
  await fireWithFiles(page, 'inp', 'paste', [{ name: 'tool.exe', type: 'application/x-msdownload', size: 10 }]);
  await expect(page.locator('#msgs .chip').last()).toHaveText(/^סוג הקובץ אינו נתמך/);
  expect(await page.evaluate(() => pendingAtt)).toBe(null);
  await fireWithFiles(page, 'msgs', 'drop', [{ name: 'notes.txt', type: 'text/plain', size: 3 }]);
  await expect(page.locator('#attName')).toHaveText('notes.txt');
  expect(await page.evaluate(() => pendingAtt.kind)).toBe('text');
});

test('a file dropped outside a chat attaches nothing and does not leave the page', async ({ page }) => {
  await seed(page, {});
  expect(await fireWithFiles(page, 'list', 'drop', [IMAGE])).toBe(true);
  expect(await page.evaluate(() => pendingAtt)).toBe(null);
});
