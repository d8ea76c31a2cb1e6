// Unread answers: counts on the rows, the chats tab and the window title, cleared by opening the
// chat, kept across reloads and shared between tabs; system notifications of answers that arrive
// while the window is hidden or another chat is open, and their click.
const { test, expect, seed, openApp } = require('./harness');
const { fakeService, ANSWER, dismissSetup } = require('./gateway-fakes');

const TITLE = 'Vezizov AI';

function deferred() {
  let resolve;
  const promise = new Promise((r) => { resolve = r; });
  return { promise, resolve };
}

// GPT answers its n-th request with texts[n] (the last text again after them), once gates[n]
// (when given) resolves.
async function fakeGpt(page, texts, ...gates) {
  let n = 0;
  await fakeService(page, 'gpt', async () => {
    const i = n++;
    if (gates[i]) await gates[i].promise;
    return ANSWER.gpt(texts[Math.min(i, texts.length - 1)]);
  });
}

async function setKey(page, bot) {
  await page.evaluate((b) => saveKey(b, 'sk-test-' + b), bot);
}

async function send(page, text) {
  await page.locator('#inp').fill(text);
  await page.locator('#send').click();
}

const badge = (page, chat) => page.locator(`#list [data-chat="${chat}"] .badge`);
const counts = (page) => page.evaluate(() => unreadCounts());

// The page believes its window is hidden (or shown again), as when the user minimises it.
async function setWindowShown(page, shown) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (s ? 'visible' : 'hidden') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, shown);
}

// Every notification the page makes is recorded (title, body, tag) and kept for its click.
async function recordNotifications(context, allowed = true) {
  if (allowed) await context.grantPermissions(['notifications']);
  await context.addInitScript(() => {
    const Real = window.Notification;
    window.madeNotifications = [];
    window.Notification = class extends Real {
      constructor(title, options) {
        super(title, options);
        window.madeNotifications.push({ title, body: options.body, tag: options.tag, note: this });
      }
    };
  });
}

const made = (page) => page.evaluate(() =>
  window.madeNotifications.map(({ title, body, tag }) => ({ title, body, tag })));

test.describe('unread counts', () => {
  test('an answer to a chat left behind marks its row, the chats tab and the title; opening clears them', async ({ page, pageErrors }) => {
    await dismissSetup(page);
    await setKey(page, 'gpt');
    const gate = deferred();
    await fakeGpt(page, ['התשובה'], gate);
    await page.evaluate(() => openChat('gpt'));
    await send(page, 'שאלה');
    await page.locator('#back').click();
    gate.resolve();
    await expect(badge(page, 'gpt')).toHaveText('1');
    expect(await counts(page)).toEqual({ gpt: 1 });
    await expect(page).toHaveTitle('(1) ' + TITLE);
    await expect(page.locator('#navUnread')).toHaveText('1');
    await expect(page.locator('#navUnread')).toBeVisible();
    // The count is read with the row's name, and the tab says how many chats wait.
    await expect(page.locator('#list [data-chat="gpt"]')).toHaveAccessibleName(/^GPT\s*, הודעה אחת שלא נקראה/);
    await expect(page.locator('#navChats')).toHaveAccessibleName(/^צ'אטים\s*, צ'אט אחד שלא נקרא$/);
    await expect(badge(page, 'claude')).toHaveCount(0);

    await page.locator('#list [data-chat="gpt"]').click();
    await expect(page.locator('#cname')).toHaveText('GPT');
    expect(await counts(page)).toEqual({});
    await expect(page).toHaveTitle(TITLE);
    await expect(page.locator('#navUnread')).toBeHidden();
    await expect(badge(page, 'gpt')).toHaveCount(0);
    expect(pageErrors).toEqual([]);
  });

  test('an answer to the chat on screen is read at once', async ({ page }) => {
    await dismissSetup(page);
    await setKey(page, 'gpt');
    await fakeGpt(page, ['מיד']);
    await page.evaluate(() => openChat('gpt'));
    await send(page, 'שאלה');
    await expect(page.locator('#msgs .m.b')).toContainText('מיד');
    expect(await counts(page)).toEqual({});
    await expect(page).toHaveTitle(TITLE);
  });

  test('counts add up per chat, survive a reload and reach another tab', async ({ page, context, pageErrors }) => {
    await seed(page, { unread: JSON.stringify({ gpt: 2, community: 1, gone: 'x' }) });
    await expect(badge(page, 'gpt')).toHaveText('2');
    await expect(badge(page, 'community')).toHaveText('1');
    await expect(page).toHaveTitle('(3) ' + TITLE);
    await expect(page.locator('#navUnread')).toHaveText('2');

    const other = await openApp(context, pageErrors);
    await expect(other).toHaveTitle('(3) ' + TITLE);
    // The first tab opens the community: both tabs drop its count.
    await page.evaluate(() => { store.set('comm_skip', true); openChat('community'); });
    await expect(other).toHaveTitle('(2) ' + TITLE);
    await expect(badge(other, 'community')).toHaveCount(0);
    await expect(badge(other, 'gpt')).toHaveText('2');

    // An answer arriving in the second tab, which shows home, reaches the first.
    await dismissSetup(other);
    await setKey(other, 'gpt');
    const gate = deferred();
    await fakeGpt(other, ['עוד אחת'], gate);
    await other.evaluate(() => openChat('gpt'));
    await expect(other).toHaveTitle(TITLE);
    await send(other, 'שאלה');
    await other.locator('#back').click();
    gate.resolve();
    await expect(badge(other, 'gpt')).toHaveText('1');
    await expect(page).toHaveTitle('(1) ' + TITLE);

    // A restart that opens no chat still shows the count (one that reopens GPT would clear it).
    await page.evaluate(() => localStorage.removeItem('last_chat'));
    await page.reload();
    await expect(page).toHaveTitle('(1) ' + TITLE);
    await expect(badge(page, 'gpt')).toHaveText('1');
    expect(pageErrors).toEqual([]);
  });
});

test.describe('notifications', () => {
  test('a hidden window gets one notification per chat, replaced by the next; its click opens the chat', async ({ context, pageErrors }) => {
    await recordNotifications(context);
    const page = await openApp(context, pageErrors);
    await dismissSetup(page);
    await setKey(page, 'gpt');
    const gate = deferred();
    await fakeGpt(page, ['# כותרת **ראשונה**\nשורה שנייה'], gate);
    await page.evaluate(() => openChat('gpt'));
    await send(page, 'שאלה');
    await setWindowShown(page, false);
    gate.resolve();
    await expect.poll(() => made(page)).toEqual([{ title: 'GPT', body: 'כותרת ראשונה', tag: 'chat:gpt' }]);
    // The chat was open but not seen: it waits as unread until the window shows again.
    expect(await counts(page)).toEqual({ gpt: 1 });
    await setWindowShown(page, true);
    expect(await counts(page)).toEqual({});

    // A second answer while the window is hidden and home is shown.
    await page.locator('#back').click();
    await setWindowShown(page, false);
    await page.evaluate(() => openChat('gpt'));
    await send(page, 'עוד');
    await page.locator('#back').click();
    await expect.poll(async () => (await made(page)).length).toBe(2);
    expect((await made(page))[1].tag).toBe('chat:gpt');
    await setWindowShown(page, true);
    await page.evaluate(() => window.madeNotifications[1].note.dispatchEvent(new Event('click')));
    await expect(page.locator('#chat')).toHaveClass(/\bon\b/);
    await expect(page.locator('#cname')).toHaveText('GPT');
    expect(await counts(page)).toEqual({});
    expect(pageErrors).toEqual([]);
  });

  test('an answer while another chat is open is notified with the first line its reader sees', async ({ context, pageErrors }) => {
    await recordNotifications(context);
    const page = await openApp(context, pageErrors);
    await dismissSetup(page);
    await setKey(page, 'gpt');
    const gate = deferred();
    await fakeGpt(page, ['```js\nlet x = 1;\n```\nהסבר'], gate);
    await page.evaluate(() => openChat('gpt'));
    await send(page, 'שאלה');
    await page.evaluate(() => openChat('claude'));
    gate.resolve();
    await expect.poll(() => made(page)).toEqual([{ title: 'GPT', body: 'let x = 1;', tag: 'chat:gpt' }]);
    expect(await counts(page)).toEqual({ gpt: 1 });
    expect(pageErrors).toEqual([]);
  });

  test('without the permission no notification is made; the count still tells', async ({ context, pageErrors }) => {
    await recordNotifications(context, false);
    const page = await openApp(context, pageErrors);
    await dismissSetup(page);
    await setKey(page, 'gpt');
    const gate = deferred();
    await fakeGpt(page, ['שקט'], gate);
    await page.evaluate(() => openChat('gpt'));
    await send(page, 'שאלה');
    await page.evaluate(() => openChat('claude'));
    gate.resolve();
    await expect.poll(() => counts(page)).toEqual({ gpt: 1 });
    expect(await made(page)).toEqual([]);
  });

  test('community posts in a hidden window count each and replace one notification', async ({ context, pageErrors }) => {
    await recordNotifications(context);
    const page = await openApp(context, pageErrors);
    await dismissSetup(page);
    await setKey(page, 'gpt');
    let n = 0;
    await fakeService(page, 'gpt', async () => ANSWER.gpt('פוסט ' + ++n));
    await page.evaluate(() => { store.set('comm_skip', true); openChat('community'); });
    await setWindowShown(page, false);
    await send(page, 'שלום לכולם');
    await expect.poll(() => page.evaluate(() => running)).toBe(false);
    const posts = await page.locator('#msgs .m.b').count();
    expect(posts).toBeGreaterThan(0);
    expect(await counts(page)).toEqual({ community: posts });
    const notes = await made(page);
    expect(notes).toHaveLength(posts);
    expect(new Set(notes.map((x) => x.tag))).toEqual(new Set(['chat:community']));
    expect(notes[notes.length - 1]).toEqual({ title: 'GPT · הקהילה', body: 'פוסט ' + posts, tag: 'chat:community' });
    await setWindowShown(page, true);
    expect(await counts(page)).toEqual({});
    expect(pageErrors).toEqual([]);
  });
});
