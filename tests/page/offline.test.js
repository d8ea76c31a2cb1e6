// A send that fails because the browser is offline says so, and is asked again by itself once
// the browser is back online: once, for each chat that waits, and only its latest question.
const { test, expect } = require('./harness');
const { script, callsOf, streamed } = require('./stream-fakes');
const { openWithKey, send, answerBubble, questionBubble, storedPairs } = require('./bot-chat');

const OFFLINE_LINE = 'אין חיבור לאינטרנט. אשלח שוב כשהחיבור יחזור.';

// The tests' network namespace has only a loopback interface, so the browser's own idea of the
// connection is "offline" throughout and lifting the emulated offline state changes nothing it
// can see. Coming back online is told to the browser as network conditions of a connected
// link: the browser then fires its own `online` event, as it does when a real link comes up.
async function backOnline(page, context) {
  await context.setOffline(false);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 0, downloadThroughput: 1e9, uploadThroughput: 1e9,
  });
}

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

test('offline: the failure says so, and each waiting chat asks again once the browser is back online', async ({ page, context }) => {
  const gpt = await openWithKey(page, 'gpt');
  await script(gpt, [streamed('gpt', ['חזרנו לרשת'])]);
  const claude = await openWithKey(page, 'claude');
  await script(claude, [streamed('claude', ['גם כאן'])]);

  await context.setOffline(true);
  await send(page, 'שאלה לקלוד');
  await expect(page.locator('#msgs .m.err')).toHaveText(OFFLINE_LINE);
  await expect(questionBubble(page).locator('.mark.failed')).toBeVisible();
  await expect(page.locator('#inp')).toHaveValue('שאלה לקלוד');

  await page.evaluate(() => openChat('gpt'));
  await send(page, 'שאלה ראשונה');
  await expect(page.locator('#msgs .m.err')).toHaveText(OFFLINE_LINE);
  await send(page, 'שאלה אחרונה');
  await expect(page.locator('#msgs .m.err')).toHaveCount(2);
  await expect.poll(() => storedPairs(page, 'gpt')).toEqual([
    ['user', 'שאלה ראשונה', 'failed'], ['user', 'שאלה אחרונה', 'failed'],
  ]);
  expect(await callsOf(gpt)).toEqual([]);

  await backOnline(page, context);
  await expect(answerBubble(page)).toContainText('חזרנו לרשת');
  await expect(questionBubble(page).locator('.mark')).toHaveCount(0);
  await expect(page.locator('#msgs .m.err')).toHaveCount(1);
  await expect(page.locator('#inp')).toHaveValue('');
  await expect.poll(() => storedPairs(page, 'gpt')).toEqual([
    ['user', 'שאלה ראשונה', 'failed'], ['user', 'שאלה אחרונה'], ['bot', 'חזרנו לרשת'],
  ]);
  await expect.poll(() => storedPairs(page, 'claude')).toEqual([['user', 'שאלה לקלוד'], ['bot', 'גם כאן']]);
  expect((await callsOf(gpt)).length).toBe(1);
  expect((await callsOf(claude)).length).toBe(1);

  await page.evaluate(() => openChat('claude'));
  await expect(answerBubble(page)).toContainText('גם כאן');
  await expect(page.locator('#msgs .m.err')).toHaveCount(0);
  await expect(page.locator('#inp')).toHaveValue('');
});
