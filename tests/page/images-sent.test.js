// Images a service does not take reach it as PNG, converted in the page: an SVG for any service,
// a WebP or GIF for Grok, a GIF for GPT; a type it takes goes as it is. The stored message keeps
// what the user attached. An image no canvas can read is refused before anything is sent, and
// the composer keeps the text and the attachment.
const { test, expect } = require('./harness');
const { script, callsOf, streamed } = require('./stream-fakes');
const { openWithKey, send, answerBubble, stored } = require('./bot-chat');

const PNG_SIGNATURE = '89504e470d0a1a0a';
const SVG = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#0a0"/></svg>');
const WEBP = Buffer.from('UklGRiQAAABXRUJQVlA4IBgAAAAwAQCdASoBAAEAAwA0JaQAA3AA/vuUAAA=', 'base64');
const GIF = Buffer.from('R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==', 'base64');
const TIFF = Buffer.from('49492a000800000000000000', 'hex');

test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

async function attach(page, name, mimeType, buffer) {
  await page.locator('#fileInp').setInputFiles({ name, mimeType, buffer });
  await expect(page.locator('#attbar')).toHaveClass(/\bon\b/);
}

// The image of the request's last message: its media type and bytes.
function sentImage(bot, body) {
  if (bot === 'gemini') {
    const { inlineData } = body.contents.at(-1).parts.find((p) => p.inlineData);
    return { mime: inlineData.mimeType, bytes: Buffer.from(inlineData.data, 'base64') };
  }
  if (bot === 'claude') {
    const { source } = body.messages.at(-1).content.find((c) => c.type === 'image');
    return { mime: source.media_type, bytes: Buffer.from(source.data, 'base64') };
  }
  const { url } = body.messages.at(-1).content.find((c) => c.type === 'image_url').image_url;
  const [, mime, data] = /^data:([^;]+);base64,(.*)$/.exec(url);
  return { mime, bytes: Buffer.from(data, 'base64') };
}

const CASES = [
  ['claude', 'drawing.svg', 'image/svg+xml', SVG, 'image/png'],
  ['gemini', 'drawing.svg', 'image/svg+xml', SVG, 'image/png'],
  ['grok', 'photo.webp', 'image/webp', WEBP, 'image/png'],
  ['grok', 'anim.gif', 'image/gif', GIF, 'image/png'],
  ['gpt', 'anim.gif', 'image/gif', GIF, 'image/png'],
  ['claude', 'anim.gif', 'image/gif', GIF, 'image/gif'],
  ['gpt', 'photo.webp', 'image/webp', WEBP, 'image/webp'],
];

test('an image goes in a type its service takes, converted to PNG where needed; the history keeps the original', async ({ page }) => {
  for (const [bot, name, mime, buffer, sentMime] of CASES) {
    const what = `${name} to ${bot}`;
    const key = await openWithKey(page, bot);
    await script(key, [streamed(bot, ['ראיתי את ' + name])]);
    await attach(page, name, mime, buffer);
    await send(page, 'מה בתמונה?');
    await expect(answerBubble(page), what).toContainText('ראיתי את ' + name);
    const [call] = await callsOf(key);
    const image = sentImage(bot, JSON.parse(call.body));
    expect(image.mime, what).toBe(sentMime);
    if (sentMime === 'image/png') expect(image.bytes.subarray(0, 8).toString('hex'), what).toBe(PNG_SIGNATURE);
    else expect(image.bytes.equals(buffer), what).toBe(true);
    await expect.poll(async () => (await stored(page, bot)).at(-1).text, what).toBe('ראיתי את ' + name);
    const question = (await stored(page, bot)).at(-2);
    expect(question.att, what).toMatchObject({ kind: 'image', mime, name, data: buffer.toString('base64') });
  }
});

test('an SVG converted once keeps its size, and the next turn sends the same PNG again', async ({ page }) => {
  const key = await openWithKey(page, 'grok');
  await script(key, [streamed('grok', ['ראשון']), streamed('grok', ['שני'])]);
  await attach(page, 'drawing.svg', 'image/svg+xml', SVG);
  await send(page, 'תמונה');
  await expect(answerBubble(page)).toContainText('ראשון');
  await send(page, 'ועוד שאלה');
  await expect(answerBubble(page)).toContainText('שני');
  const [first, second] = await callsOf(key);
  const png = sentImage('grok', JSON.parse(first.body)).bytes;
  // PNG's header chunk: width and height, big-endian, after the signature and the chunk's head.
  expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([40, 20]);
  const again = JSON.parse(second.body).messages.find((m) => Array.isArray(m.content)).content[1].image_url.url;
  expect(again).toBe('data:image/png;base64,' + png.toString('base64'));
});

test('an image no canvas can read is refused before sending; text and attachment stay', async ({ page }) => {
  const key = await openWithKey(page, 'grok');
  await script(key, [streamed('grok', ['לא אמור להגיע'])]);
  await attach(page, 'scan.tiff', 'image/tiff', TIFF);
  await send(page, 'מה כתוב כאן?');
  const chip = page.locator('#msgs .chip').last();
  await expect(chip).toContainText('לא מקבל תמונות מסוג');
  await expect(chip).toContainText('image/tiff');
  await expect(chip).toContainText('ההודעה נשארה בתיבה');
  await expect(page.locator('#inp')).toHaveValue('מה כתוב כאן?');
  await expect(page.locator('#attbar')).toHaveClass(/\bon\b/);
  expect(await page.evaluate(() => pendingAtt && pendingAtt.name)).toBe('scan.tiff');
  await expect(page.locator('#msgs .m.u')).toHaveCount(0);
  expect(await callsOf(key)).toEqual([]);
  expect((await stored(page, 'grok')) || []).toEqual([]);
});
