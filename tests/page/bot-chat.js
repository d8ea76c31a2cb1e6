// A bot chat against the services' stand-ins, for the tests that talk to one: a key no other
// test uses (the stand-ins answer by key), sending from the composer, the last answer's bubble
// and the chat's stored history.
const { test } = require('./harness');

const keyFor = (bot) => `key-${bot}-${test.info().testId}-${test.info().repeatEachIndex}`;

// Saves the chat's key (and, when given, its chosen model) and opens it; resolves to the key.
async function openWithKey(page, bot, model) {
  const key = keyFor(bot);
  await page.evaluate(([b, k, m]) => {
    if (m) store.set('m_' + b, m);
    return saveKey(b, k);
  }, [bot, key, model]);
  await page.evaluate((b) => openChat(b), bot);
  return key;
}

async function send(page, text) {
  await page.locator('#inp').fill(text);
  await page.locator('#send').click();
}

const answerBubble = (page) => page.locator('#msgs .m.b:not(#typingBubble)').last();
const questionBubble = (page) => page.locator('#msgs .m.u').last();
const stored = (page, bot) => page.evaluate((b) => storedHistory(b), bot);
// What the stored history holds, as [sender, text] pairs with the marks it carries.
const storedPairs = async (page, bot) => (await stored(page, bot))
  .map((m) => [m.r, m.text, ...['failed', 'stopped', 'waiting', 'cut'].filter((f) => m[f])]);

module.exports = { keyFor, openWithKey, send, answerBubble, questionBubble, stored, storedPairs };
