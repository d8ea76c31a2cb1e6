// The setup dialog's permission buttons against a browser that has a (fake) microphone and
// camera: a grant releases the device at once, a refusal shows the browser's reason.
const { test, expect } = require('./harness');
const { CHROMIUM_ARGS, CHROMIUM_PATH } = require('./support/chromium');

test.use({
  launchOptions: { executablePath: CHROMIUM_PATH, args: [...CHROMIUM_ARGS, '--use-fake-device-for-media-stream'] },
});

const REFUSED = /^ההרשאה לא התקבלה\. בדוק את הגדרות הפרטיות של Linux ושל הדפדפן: \S.*/;

// Keeps every stream the page is given, to see whether its tracks were stopped.
async function watchStreams(page) {
  await page.evaluate(() => {
    const md = navigator.mediaDevices;
    const ask = md.getUserMedia.bind(md);
    window.givenStreams = [];
    md.getUserMedia = async (c) => {
      const s = await ask(c);
      window.givenStreams.push(s);
      return s;
    };
  });
}

for (const [action, permission, kind] of [['permissions', 'microphone', 'audio'], ['camera', 'camera', 'video']]) {
  test(`a granted ${permission} is confirmed and released at once`, async ({ page, context, pageErrors }) => {
    await context.grantPermissions([permission]);
    await watchStreams(page);
    await page.click(`#setup [data-action="${action}"]`);
    await expect(page.locator('#settingsStatus')).toHaveText('ההרשאה אושרה');
    const tracks = await page.evaluate(() => window.givenStreams.flatMap((s) => s.getTracks())
      .map((t) => [t.kind, t.readyState]));
    expect(tracks).toEqual([[kind, 'ended']]);
    expect(pageErrors).toEqual([]);
  });

  test(`a refused ${permission} shows the refusal with the browser's reason`, async ({ page, context, pageErrors }) => {
    await context.grantPermissions([]);
    await page.click(`#setup [data-action="${action}"]`);
    await expect(page.locator('#settingsStatus')).toHaveText(REFUSED);
    expect(pageErrors).toEqual([]);
  });
}

test('refused notifications are told in Hebrew', async ({ page, context }) => {
  await context.grantPermissions([]);
  await page.click('#setup [data-action="notify"]');
  await expect(page.locator('#settingsStatus'))
    .toHaveText(/^התראות: (חסומות\. אפשר להתיר אותן בהגדרות האתר בדפדפן\.|לא התקבלה החלטה\. אפשר לבקש שוב\.)$/);
});
