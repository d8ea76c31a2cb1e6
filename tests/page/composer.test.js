// Composer: emoji insertion at the caret, the emoji panel and its sticker tab, the pending
// attachment's forms (sticker, text file, PDF document), an unreadable file, the text area's
// growth, the long press over the stop square, and a PDF's request to each service.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, expect } = require('./harness');
const { fakeService, ANSWER, dismissSetup } = require('./gateway-fakes');

test.beforeEach(async ({ page }) => {
  await dismissSetup(page);
  await page.evaluate(async () => {
    await saveKey('gpt', 'sk-test-gpt');
    store.set('comm_skip', true);
    openChat('gpt');
  });
});

// A small document that starts like a PDF and carries bytes no text decoding keeps.
const PDF = Buffer.concat([Buffer.from('%PDF-1.4\n'), Buffer.from([0xe2, 0xe3, 0xcf, 0xd3, 0x00, 0xff]), Buffer.from('\n%%EOF\n')]);

test('an emoji goes in at the caret, replaces a selection, and keeps the panel open', async ({ page }) => {
  const inp = page.locator('#inp');
  await inp.fill('שלום עולם');
  await inp.evaluate((e) => e.setSelectionRange(0, 0));
  await page.locator('#emojiBtn').click();
  await expect(page.locator('#emojiBox')).toHaveClass(/\bon\b/);
  expect(await page.evaluate(() => [EMOJIS.length, EMOJIS.filter((e) => e.includes('\uFE0F')).length])).toEqual([65, 5]);
  await expect(page.locator('#emojiBox > button')).toHaveCount(65);
  await page.locator('#emojiBox > button', { hasText: '😀' }).first().click();
  await expect(inp).toHaveValue('😀שלום עולם');
  expect(await inp.evaluate((e) => [e.selectionStart, document.activeElement === e])).toEqual([2, true]);
  await inp.evaluate((e) => e.setSelectionRange(2, 7));
  await page.locator('#emojiBox > button', { hasText: '🔥' }).click();
  await expect(inp).toHaveValue('😀🔥עולם');
  await expect(page.locator('#emojiBox')).toHaveClass(/\bon\b/);
  // The input event reached the chat: the draft and the send icon follow.
  expect(await page.evaluate(() => JSON.parse(localStorage.getItem('draft_gpt')))).toBe('😀🔥עולם');
  await expect(page.locator('#sIc use')).toHaveAttribute('href', '#i-send');
});

test('tab switches keep the panel open; a click outside or on the button closes it', async ({ page }) => {
  const box = page.locator('#emojiBox');
  await page.locator('#emojiBtn').click();
  await page.locator('.pickerTabs button', { hasText: 'סטיקרים' }).click();
  await expect(box).toHaveClass(/\bon\b/);
  await expect(box.locator('img')).toHaveCount(24);
  expect(await box.locator('img').first().evaluate((i) => [i.alt, i.naturalWidth, i.naturalHeight])).toEqual(['😂', 160, 160]);
  await page.locator('.pickerTabs button', { hasText: 'אימוג׳י' }).click();
  await expect(box).toHaveClass(/\bon\b/);
  await expect(box.locator('img')).toHaveCount(0);
  await page.locator('#msgs').click({ position: { x: 20, y: 20 } });
  await expect(box).not.toHaveClass(/\bon\b/);
  await page.locator('#emojiBtn').click();
  await expect(box).toHaveClass(/\bon\b/);
  await page.locator('#emojiBtn').click();
  await expect(box).not.toHaveClass(/\bon\b/);
});

test('a sticker becomes the attachment; a file then replaces it; the mark empties the bar', async ({ page }) => {
  await page.locator('#emojiBtn').click();
  await page.locator('.pickerTabs button', { hasText: 'סטיקרים' }).click();
  await page.locator('#emojiBox img').nth(4).click();
  await expect(page.locator('#emojiBox')).not.toHaveClass(/\bon\b/);
  await expect(page.locator('#attbar')).toHaveClass(/\bon\b/);
  await expect(page.locator('#attName')).toHaveText('סטיקר');
  await expect(page.locator('#attImg')).toBeVisible();
  const att = await page.evaluate(() => ({ ...pendingAtt, data: pendingAtt.data.slice(0, 8) }));
  expect(att).toEqual({ kind: 'image', mime: 'image/png', data: 'iVBORw0K', name: 'sticker.png', sticker: true });
  await expect(page.locator('#sIc use')).toHaveAttribute('href', '#i-mic');
  // A file with no reported type is read as text.
  await page.locator('#fileInp').setInputFiles({ name: 'notes.xyz', mimeType: '', buffer: Buffer.from('שורה אחת') });
  await expect(page.locator('#attName')).toHaveText('notes.xyz');
  await expect(page.locator('#attImg')).toBeHidden();
  expect(await page.evaluate(() => pendingAtt)).toEqual({ kind: 'text', text: 'שורה אחת', name: 'notes.xyz' });
  await page.locator('#attX').click();
  await expect(page.locator('#attbar')).not.toHaveClass(/\bon\b/);
  expect(await page.evaluate(() => pendingAtt)).toBe(null);
});

test('the text area grows to 120 px and no further, and shrinks again', async ({ page }) => {
  const inp = page.locator('#inp');
  const h0 = await inp.evaluate((e) => e.getBoundingClientRect().height);
  await inp.fill('1\n2\n3');
  const h3 = await inp.evaluate((e) => e.getBoundingClientRect().height);
  expect(h3).toBeGreaterThan(h0);
  await inp.fill(Array.from({ length: 10 }, (_, i) => 'שורה ' + i).join('\n'));
  expect(await inp.evaluate((e) => e.style.height)).toBe('120px');
  await inp.fill('');
  expect(await inp.evaluate((e) => e.getBoundingClientRect().height)).toBeCloseTo(h0, 0);
});

test('a file that cannot be read says so and sets nothing', async ({ page, pageErrors }) => {
  const file = path.join(os.tmpdir(), 'vezizov-unreadable-' + process.pid + '.txt');
  fs.writeFileSync(file, 'זמני');
  // Picked through a spare input, then gone from the disk before the composer reads it.
  await page.evaluate(() => {
    const spare = document.createElement('input');
    spare.type = 'file';
    spare.id = 'spareInp';
    document.body.appendChild(spare);
  });
  await page.locator('#spareInp').setInputFiles(file);
  fs.unlinkSync(file);
  await page.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add($('spareInp').files[0]);
    $('fileInp').files = dt.files;
    $('fileInp').dispatchEvent(new Event('change'));
  });
  await expect(page.locator('#msgs > .chip').last()).toHaveText('לא ניתן לקרוא את הקובץ. הקובץ לא צורף.');
  expect(await page.evaluate(() => pendingAtt)).toBe(null);
  await expect(page.locator('#attbar')).not.toHaveClass(/\bon\b/);
  expect(pageErrors).toEqual([]);
});

test('no call while the icon is the stop square: the release stops the run', async ({ page }) => {
  const before = await page.evaluate(() => { openChat('community'); setRunning(true); return sessionId; });
  await expect(page.locator('#sIc use')).toHaveAttribute('href', '#i-stop');
  await page.locator('#send').hover();
  await page.mouse.down();
  await page.waitForTimeout(600);
  await page.mouse.up();
  expect(await page.evaluate(() => [sessionId, callActive, running])).toEqual([before, false, false]);
});

// ----------------------------------------------------------------------------------------------
// A PDF to each service
// ----------------------------------------------------------------------------------------------

const PDF_B64 = PDF.toString('base64');
const SHAPES = {
  gemini: (json) => json.contents[0].parts[0],
  claude: (json) => json.messages[0].content[1],
  gpt: (json) => json.messages[json.messages.length - 1].content[1],
};
const EXPECTED = {
  gemini: { inlineData: { mimeType: 'application/pdf', data: PDF_B64 } },
  claude: { type: 'document', source: { type: 'base64', media_type: 'application/pdf', data: PDF_B64 } },
  gpt: { type: 'file', file: { filename: 'doc.pdf', file_data: 'data:application/pdf;base64,' + PDF_B64 } },
};

for (const bot of Object.keys(SHAPES)) {
  test(`a PDF goes to ${bot} as a document, bytes intact`, async ({ page }) => {
    await page.evaluate(async (b) => { await saveKey(b, 'sk-test-' + b); openChat(b); }, bot);
    const calls = await fakeService(page, bot, () => ANSWER[bot]('קראתי'));
    await page.locator('#fileInp').setInputFiles({ name: 'doc.pdf', mimeType: 'application/pdf', buffer: PDF });
    await expect(page.locator('#attName')).toHaveText('doc.pdf');
    await page.locator('#inp').fill('סכם');
    await page.locator('#send').click();
    await expect(page.locator('#msgs .m.b')).toContainText('קראתי');
    expect(SHAPES[bot](calls[0].json)).toEqual(EXPECTED[bot]);
  });
}

test('Grok takes no PDF: the message and the file stay in the composer with a note', async ({ page }) => {
  await page.evaluate(async () => { await saveKey('grok', 'sk-test-grok'); openChat('grok'); });
  const calls = await fakeService(page, 'grok', () => ANSWER.grok('x'));
  await page.locator('#fileInp').setInputFiles({ name: 'doc.pdf', mimeType: 'application/pdf', buffer: PDF });
  await expect(page.locator('#attName')).toHaveText('doc.pdf');
  await page.locator('#inp').fill('סכם');
  await page.locator('#send').click();
  await expect(page.locator('#msgs > .chip').last()).toHaveText('גרוק לא יכול לקרוא קובצי PDF. ההודעה נשארה בתיבה: הסר את הקובץ או שלח אותו לבוט אחר.');
  await expect(page.locator('#inp')).toHaveValue('סכם');
  expect(await page.evaluate(() => pendingAtt && pendingAtt.kind)).toBe('file');
  expect(calls.length).toBe(0);
});
