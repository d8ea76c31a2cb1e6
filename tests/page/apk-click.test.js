// The "הורד APK" button of an answer made in APK mode: deep mode required, the build relabels and
// disables the button, downloads <title>.apk as an Android package that verifies, and restores
// the button; a kept identity that cannot be opened shows the error bubble instead.
const fs = require('fs');
const path = require('path');
const { test, expect } = require('./harness');
const { fakeService, ANSWER } = require('./gateway-fakes');
const { inspectPackage, readZip, tempDir } = require('../apk/tools');
const { readAxml } = require('../apk/axml');

const FENCE = '```';
const DEEP_ONLY = 'יצירת APK עובדת רק במצב מעמיק. הפעל קודם את מצב מעמיק.';
const DONE = 'ה-APK הורד. כדי להתקין: פתח את הקובץ ואשר התקנה ממקור לא מוכר.';
const GAME = '<!doctype html><html><head><title>Snake: Game</title></head><body><canvas></canvas></body></html>';

const answerWith = (html) => `הנה המשחק:\n${FENCE}html\n${html}\n${FENCE}\nבהצלחה!`;
const apkButton = (page) => page.locator('#msgs .code button', { hasText: 'הורד APK' }).last();
const lastChip = (page) => page.locator('#msgs > .chip').last();

// Dismisses the first-start setup dialog, opens the gpt chat in deep and APK mode, records every blob handed to an object address and
// every label/disabled state the APK buttons go through.
async function openApkChat(page) {
  await page.evaluate(async () => {
    $('setup').close();
    await saveKey('gpt', 'sk-test-gpt');
    store.set('deep_gpt', true);
    store.set('apk_gpt', true);
    openChat('gpt');
    window.blobs = [];
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      window.blobs.push({ type: blob.type, size: blob.size });
      return create(blob);
    };
    window.buttonStates = [];
    const apkButtons = new Set();
    new MutationObserver(() => {
      for (const b of document.querySelectorAll('#msgs .code button')) {
        if (b.textContent === 'הורד APK') apkButtons.add(b);
      }
      for (const b of apkButtons) {
        const state = [b.textContent, b.disabled];
        const last = window.buttonStates[window.buttonStates.length - 1];
        if (!last || last[0] !== state[0] || last[1] !== state[1]) window.buttonStates.push(state);
      }
    }).observe(document.getElementById('msgs'), { subtree: true, childList: true, attributes: true, characterData: true });
  });
}

// A bot answer in APK mode, rendered by the chat itself.
const showAnswer = (page, html) =>
  page.evaluate((text) => bubble({ r: 'bot', text, t: Date.now(), apk: true }), answerWith(html));

async function download(page, click) {
  const [dl] = await Promise.all([page.waitForEvent('download'), click()]);
  const file = path.join(tempDir(), 'download.apk');
  await dl.saveAs(file);
  return { name: dl.suggestedFilename(), bytes: fs.readFileSync(file) };
}

const labelOf = (apk) => {
  const m = readAxml(readZip(apk).find((e) => e.name === 'AndroidManifest.xml').data);
  return m.pool[m.events.find((e) => e.start === 'application').attrs[0].raw];
};

test('an answer in APK mode downloads a verified package named after its title', async ({ page, pageErrors }) => {
  await openApkChat(page);
  await fakeService(page, 'gpt', () => ANSWER.gpt(answerWith(GAME)));
  await page.locator('#inp').fill('בנה משחק נחש');
  await page.locator('#send').click();
  await expect(apkButton(page)).toBeVisible();

  const { name, bytes } = await download(page, () => apkButton(page).click());
  expect(name).toBe('Snake-Game.apk');
  await expect(lastChip(page)).toHaveText(DONE);
  await expect(apkButton(page)).toBeEnabled();
  expect(await page.evaluate(() => window.buttonStates)).toEqual([
    ['הורד APK', false], ['בונה APK...', true], ['הורד APK', false]]);
  expect(await page.evaluate(() => window.blobs)).toEqual([
    { type: 'application/vnd.android.package-archive', size: bytes.length }]);

  const r = inspectPackage(bytes);
  expect(r.apksigner.status, r.apksigner.stderr).toBe(0);
  expect(r.apksigner.stdout).toContain('Verified using v1 scheme (JAR signing): true');
  expect(labelOf(bytes)).toBe('Snake: Game');
  const html = readZip(bytes).find((e) => e.name === 'assets/index.html').data.toString('utf8');
  expect(html).toBe(GAME.replace('<head>', '<head><meta name="viewport" content="width=device-width,initial-scale=1">'));
  expect(pageErrors).toEqual([]);
});

test('with deep mode off the button only shows the deep-mode note', async ({ page, pageErrors }) => {
  await openApkChat(page);
  await showAnswer(page, GAME);
  await page.evaluate(() => store.set('deep_gpt', false));
  let downloads = 0;
  page.on('download', () => downloads++);
  await apkButton(page).click();
  await expect(lastChip(page)).toHaveText(DEEP_ONLY);
  await expect(apkButton(page)).toHaveText('הורד APK');
  await expect(apkButton(page)).toBeEnabled();
  await page.waitForTimeout(300);
  expect(downloads).toBe(0);
  expect(await page.evaluate(() => window.blobs)).toEqual([]);
  expect(pageErrors).toEqual([]);
});

test('a kept identity that no longer opens shows the error bubble, no note and no download, and restores the button', async ({ page, pageErrors }) => {
  await openApkChat(page);
  await showAnswer(page, GAME);
  await page.evaluate(() => localStorage.setItem('sign_identity', JSON.stringify('aesgcm1:AAAAAAAAAAAAAAAA:AAAA')));
  const chips = await page.locator('#msgs > .chip').count();
  await apkButton(page).click();
  await expect(page.locator('#msgs > .m.err').last())
    .toHaveText('יצירת ה-APK נכשלה: לא ניתן לפענח את זהות החתימה השמורה. ייבא אותה מחדש מקובץ הזהות שלך.');
  await expect(apkButton(page)).toHaveText('הורד APK');
  await expect(apkButton(page)).toBeEnabled();
  expect(await page.locator('#msgs > .chip').count()).toBe(chips);
  expect(await page.evaluate(() => window.blobs)).toEqual([]);
  expect(await page.evaluate(() => window.buttonStates)).toEqual([
    ['הורד APK', false], ['בונה APK...', true], ['הורד APK', false]]);
  expect(pageErrors).toEqual([]);
});

test('file names and labels: no title, a long title, a title of slashes', async ({ page }) => {
  await openApkChat(page);
  const long = 'A game whose title runs to 35 chars';
  expect(long).toHaveLength(35);
  const cases = [
    ['<html><body>no title</body></html>', 'אפליקציה.apk', 'אפליקציה'],
    [`<html><head><title>${long}</title></head></html>`, 'A-game-whose-title-runs-to-35-chars.apk', long.slice(0, 30)],
    ['<html><head><title>///</title></head></html>', 'app.apk', '///'],
  ];
  for (const [html, file, label] of cases) {
    await showAnswer(page, html);
    const { name, bytes } = await download(page, () => apkButton(page).click());
    expect(name).toBe(file);
    expect(labelOf(bytes)).toBe(label);
    await expect(apkButton(page)).toBeEnabled();
  }
});
