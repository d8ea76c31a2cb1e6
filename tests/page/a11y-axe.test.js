// axe-core over every screen and overlay of the page, in both themes, at a desktop and a phone
// width: no serious or critical violation anywhere.
const { test, expect, seed } = require('./harness');
const { axeViolations } = require('./support/axe');

const NOW = Date.UTC(2026, 0, 5, 12, 30);
const FENCE = '```';
const HTML_ANSWER = `${FENCE}html\n<!doctype html><html><head><title>דף</title></head><body><p>שלום</p></body></html>\n${FENCE}`;

// A profile with some of everything: a keyed bot with an answer holding code, a community
// round, a contact with a message, a Gemini call log, unread answers and a favourite.
const STORED = {
  contacts: JSON.stringify([{ id: '1700000000000', name: 'דנה', phone: '050-1234567' }]),
  h_gpt: JSON.stringify([
    { r: 'user', text: 'תכתוב דף', t: NOW },
    { r: 'bot', text: 'הנה:\n' + HTML_ANSWER, t: NOW, apk: true },
  ]),
  h_community: JSON.stringify([
    { r: 'user', text: 'מה דעתכם?', t: NOW },
    { r: 'bot', who: 'gemini', text: 'דעה אחת', t: NOW },
    { r: 'bot', who: 'claude', text: 'דעה שנייה', t: NOW },
    { r: 'bot', who: 'gpt', text: 'דעה שלישית', t: NOW },
    { r: 'bot', who: 'grok', text: 'דעה רביעית', t: NOW },
  ]),
  'h_contact:1700000000000': JSON.stringify([{ r: 'user', text: 'היי', t: NOW }]),
  h_gemini: JSON.stringify([{ r: 'user', text: 'שאלה', t: NOW }, { r: 'bot', text: 'תשובה', t: NOW }]),
  comm_skip: 'true',
  deep_gpt: 'true',
  unread: JSON.stringify({ claude: 2, 'contact:1700000000000': 1 }),
  favourites: JSON.stringify(['gpt']),
};

// Each state is reached from a fresh start; its name says what is on screen.
const STATES = {
  'home, chats tab': async () => {},
  'home, updates tab': (page) => page.click('#navUpd'),
  'home, calls tab': (page) => page.click('#navCalls'),
  'the contact sheet': (page) => page.click('#fabBtn'),
  'the setup dialog': (page) => page.evaluate(() => $('setup').showModal()),
  'the command panel': (page) => page.click('#phoneOpen'),
  'a bot chat with code': (page) => page.evaluate(() => openChat('gpt')),
  'the chat menu': async (page) => {
    await page.evaluate(() => openChat('gpt'));
    await page.click('#dots');
  },
  'the model sheet': async (page) => {
    await page.evaluate(() => openChat('gpt'));
    await page.evaluate(() => openModels());
    await expect(page.locator('#shlist .mo').first()).toBeVisible();
  },
  'the preview': async (page) => {
    await page.evaluate(() => openChat('gpt'));
    await page.locator('.ch button', { hasText: 'תצוגה' }).click();
  },
  'the emoji panel': async (page) => {
    await page.evaluate(() => openChat('gpt'));
    await page.click('#emojiBtn');
  },
  'the sticker panel': async (page) => {
    await page.evaluate(() => openChat('gpt'));
    await page.click('#emojiBtn');
    await page.locator('.pickerTabs button', { hasText: 'סטיקרים' }).click();
  },
  'a key card, typing and an error line': async (page) => {
    await page.evaluate(() => openChat('claude'));
  },
  'a chat with notes, an error and the typing bubble': async (page) => {
    await page.evaluate(() => openChat('gpt'));
    await page.evaluate(() => { note('הערה'); errMsg('שגיאה: 401'); typingOn('gpt'); });
  },
  'the community and its key card': async (page) => {
    await page.evaluate(() => openChat('community'));
    await page.evaluate(() => showCommKeys(true));
  },
  'the community chat': (page) => page.evaluate(() => openChat('community')),
  'a contact chat with the undo note': async (page) => {
    await page.evaluate(() => openChat('contact:1700000000000'));
    await page.click('#dots');
    await page.click('#mClear');
  },
  // The host itself stands in for the forum's site, so the frame stays on loopback.
  'the forum page': async (page) => {
    await page.evaluate(() => { SETTINGS.forumSite = location.origin; });
    await page.click('#navUpd');
    await page.locator('#list .row', { hasText: 'Meridot' }).click();
  },
  'the call screen': (page) => page.evaluate(() => openCall()),
};

// One test per theme and size walks through every state, each from a fresh start, and reports
// the violations of all of them together.
for (const theme of ['dark', 'light']) {
  for (const [width, height] of [[1280, 810], [500, 900]]) {
    test(`${theme} theme at ${width} x ${height}: every screen and overlay`, async ({ page, pageErrors }) => {
      test.setTimeout(240_000);
      await page.setViewportSize({ width, height });
      await seed(page, { ...STORED, theme: JSON.stringify(theme) });
      await page.evaluate(() => saveKey('gpt', 'sk-test'));
      const found = {};
      for (const [name, reach] of Object.entries(STATES)) {
        await test.step(name, async () => {
          // Each state starts at home: the chat of the state before is not reopened.
          await page.evaluate(() => localStorage.removeItem('last_chat'));
          await page.reload();
          await reach(page);
          const v = await axeViolations(page);
          if (v.length) found[name] = v;
        });
      }
      expect(found).toEqual({});
      expect(pageErrors).toEqual([]);
    });
  }
}
