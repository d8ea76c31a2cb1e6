// The page's settings: public services have their real addresses, and the placeholders that
// remain say so where the user meets them instead of failing silently.
const { test, expect, seed } = require('./harness');
const { AI_PORTS } = require('./support/ai-stand-ins');

const STAND_INS = {
  geminiApi: `http://127.0.0.1:${AI_PORTS.gemini}`,
  anthropicApi: `http://127.0.0.1:${AI_PORTS.claude}`,
  openaiApi: `http://127.0.0.1:${AI_PORTS.gpt}`,
  xaiApi: `http://127.0.0.1:${AI_PORTS.grok}`,
};

const PUBLIC_SERVICES = {
  geminiApi: 'https://generativelanguage.googleapis.com',
  anthropicApi: 'https://api.anthropic.com',
  openaiApi: 'https://api.openai.com',
  xaiApi: 'https://api.x.ai',
  geminiKeyPage: 'https://aistudio.google.com/app/apikey',
  anthropicKeyPage: 'https://console.anthropic.com/settings/keys',
  openaiKeyPage: 'https://platform.openai.com/api-keys',
  xaiKeyPage: 'https://console.x.ai',
  googleAccounts: 'https://accounts.google.com',
  googleUserInfo: 'https://openidconnect.googleapis.com',
  gmailApi: 'https://gmail.googleapis.com',
  faviconService: 'https://www.google.com',
  videoPlayer: 'https://www.youtube-nocookie.com',
};
// Services whose owner the build does not know: the credit link, the messenger, the forum, and
// the news outlets with their logos.
const OUTLETS = ['Kore', 'Gizra', 'Hm', 'Emess', 'Cat'];
const PLACEHOLDERS = [
  'creditLink', 'messengerLink', 'forumSite',
  ...OUTLETS.flatMap((o) => [`news${o}Site`, `news${o}Logo`]),
];

test('no public service has a placeholder default', async ({ page }) => {
  await seed(page, {});
  const settings = await page.evaluate(() => ({ ...SETTINGS }));
  // The page tests' build points the AI services at the stand-ins on loopback (scripts/test.sh).
  const standIn = (name, address) => Object.keys(STAND_INS).includes(name) ? STAND_INS[name] : address;
  for (const [name, address] of Object.entries(PUBLIC_SERVICES)) {
    expect([address, standIn(name, address)], name).toContain(settings[name]);
    if (settings[name] !== address) continue;
    expect(new URL(settings[name]).hostname.endsWith('.example'), name).toBe(false);
  }
  const placeholders = Object.keys(settings).filter((n) => /^https?:\/\/[^/]*\.example(?=[/:]|$)/.test(settings[n]));
  expect(placeholders.sort()).toEqual([...PLACEHOLDERS].sort());
});

test('an unset forum has no row on the updates tab; naming its site brings the row', async ({ page }) => {
  await seed(page, {});
  await page.click('#navUpd');
  await expect(page.locator('.newsStrip')).toBeVisible();
  await expect(page.locator('#list .row')).toHaveCount(0);
  await page.evaluate(() => { SETTINGS.forumSite = 'https://meridot.test'; });
  await page.click('#navChats');
  await page.click('#navUpd');
  await expect(page.locator('#list .row', { hasText: 'קהילת Meridot' })).toHaveCount(1);
});

test('an unset credit link opens nothing and names its setting', async ({ page, context }) => {
  await seed(page, {});
  await page.click('#creditLink');
  await expect(page.locator('.credit + .unsetNotice')).toHaveText(
    'כתובת הקרדיט לא הוגדרה: https://vezizov-ai.example/ היא כתובת ממלאת מקום. יש להגדיר את creditLink בקובץ web/settings.js ולבנות מחדש.');
  await page.click('#creditLink');
  await expect(page.locator('.credit ~ .unsetNotice')).toHaveCount(1);
  expect(context.pages()).toHaveLength(1);
});

test('an unset messenger link is named in the sheet, and a message to a contact opens nothing', async ({ page, context }) => {
  await seed(page, { contacts: JSON.stringify([{ id: '7', name: 'דנה', phone: '0501234567' }]) });
  const line = 'כתובת המסנג\'ר לא הוגדרה: https://chat.vezizov.example היא כתובת ממלאת מקום. ' +
    'יש להגדיר את messengerLink בקובץ web/settings.js ולבנות מחדש.';
  await page.click('#fabBtn');
  await expect(page.locator('#contactUnset')).toHaveText(line);
  await expect(page.locator('#contactUnset')).toBeVisible();
  await page.locator('#contactSheet').click({ position: { x: 5, y: 5 } });

  await page.evaluate(() => { openChat('contact:7'); sendToContact('שלום', null); });
  await expect(page.locator('#msgs .m.u')).toHaveCount(1);
  await expect(page.locator('#msgs .m.err')).toHaveText(line);
  await page.waitForTimeout(300);
  expect(context.pages()).toHaveLength(1);
});
