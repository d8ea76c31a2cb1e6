// The home screen: the chats, calls and updates tabs, the search, the contacts and the hand-over
// of a contact chat's message to the messenger's click-to-chat link.
const { test, expect, seed, APP } = require('./harness');
const { stored: storedValue } = require('./support/stored');

const BOT_SUBS = {
  gemini: 'שוחח עם Gemini Flash-Lite (מהיר וחינמי)',
  claude: 'שוחח עם Claude של Anthropic',
  gpt: 'שוחח עם ChatGPT של OpenAI',
  grok: 'שוחח עם Grok של xAI',
};
const NO_KEY = 'הקש כדי להוסיף מפתח API';
const T0 = Date.UTC(2026, 2, 1, 9, 5);

const json = (v) => JSON.stringify(v);
const msg = (r, text, t, extra) => ({ r, text, t, ...extra });

function rows(page) {
  return page.$$eval('#list .row', (list) => list.map((r) => ({
    name: r.querySelector('.rt b').textContent,
    line: r.querySelector('.ln').textContent,
    tick: !!r.querySelector('.ln use[href="#i-tick"]'),
    tm: r.querySelector('.tm').textContent,
  })));
}

async function rowNames(page) {
  return (await rows(page)).map((r) => r.name);
}

// Gives the setting `name` a set (non-placeholder) address for this page; returns it.
async function setAddress(page, name, address) {
  await page.evaluate(([n, a]) => { SETTINGS[n] = a; }, [name, address]);
  return address;
}

// Serves the app as a build whose settings name `origin` would: its policy lets the page frame
// it. Takes effect from the next load of the app.
async function allowFrame(context, origin) {
  await context.route(APP, async (route) => {
    const response = await route.fetch();
    const headers = response.headers();
    headers['content-security-policy'] = headers['content-security-policy'].replace('frame-src', `frame-src ${origin}`);
    await route.fulfill({ response, headers });
  });
}

// Records the addresses requested from `origin`, answering each with an empty page.
async function recordOrigin(context, origin) {
  const seen = [];
  await context.route((u) => u.toString().startsWith(origin + '/'), (route) => {
    seen.push(route.request().url());
    return route.fulfill({ status: 200, contentType: 'text/html', body: '<title>x</title>' });
  });
  return seen;
}

test.describe('chats tab', () => {
  test('with nothing stored shows the community and the four bots', async ({ page, pageErrors }) => {
    await seed(page, { k_claude: json('sk-test') });
    expect(await rows(page)).toEqual([
      { name: 'הקהילה', line: 'כל ה-AI בשיחה אחת', tick: false, tm: '' },
      { name: 'גימיני', line: NO_KEY, tick: false, tm: '' },
      { name: 'קלוד', line: BOT_SUBS.claude, tick: false, tm: '' },
      { name: 'GPT', line: NO_KEY, tick: false, tm: '' },
      { name: 'גרוק', line: NO_KEY, tick: false, tm: '' },
    ]);
    await expect(page.locator('#list .row').first().locator('.rav')).toHaveCount(1);
    expect(pageErrors).toEqual([]);
  });

  test('each bot with a key shows its own line', async ({ page }) => {
    await seed(page, Object.fromEntries(Object.keys(BOT_SUBS).map((k) => ['k_' + k, json('key')])));
    expect((await rows(page)).slice(1).map((r) => r.line)).toEqual(Object.values(BOT_SUBS));
  });

  test('previews: speaker names in the community, ticks for the user, times', async ({ page }) => {
    await seed(page, {
      h_community: json([msg('user', 'שלום לכולם', T0), msg('bot', 'היי', T0 + 60000, { who: 'grok' })]),
      h_gemini: json([msg('bot', 'תשובה', T0), msg('user', 'שאלה נוספת', T0 + 120000, { att: null })]),
      h_claude: json([msg('user', 'q', T0), msg('bot', 'a', T0 + 180000)]),
      h_gpt: json([msg('user', '', T0, { att: { kind: 'text', name: 'a.txt', text: 'x' } })]),
    });
    const got = await rows(page);
    const times = await page.evaluate((t) => [t + 60000, t + 120000, t + 180000, t].map(time), T0);
    expect(times[0]).toMatch(/^\d\d:\d\d$/);
    expect(got.slice(0, 4)).toEqual([
      { name: 'הקהילה', line: 'גרוק: היי', tick: false, tm: times[0] },
      { name: 'גימיני', line: 'שאלה נוספת', tick: true, tm: times[1] },
      { name: 'קלוד', line: 'a', tick: false, tm: times[2] },
      { name: 'GPT', line: '', tick: true, tm: times[3] },
    ]);
    await seed(page, { h_community: json([msg('bot', 'היי', T0, { who: 'gpt' }), msg('user', 'ומה איתכם?', T0)]) });
    expect((await rows(page))[0]).toMatchObject({ line: 'אתה: ומה איתכם?', tick: false });
  });

  test('an answer previews as the words its reader sees, without Markdown markers', async ({ page }) => {
    const FENCE = '```';
    const answers = [
      ['## כותרת\n\n**מודגש** ו-`קוד` עם $x^2$ ו-[קישור](https://a.example)', 'כותרת מודגש ו-קוד עם x^2 ו-קישור'],
      ['| שם | ערך |\n|:--|--:|\n| א | 1 |', 'שם ערך א 1'],
      [`${FENCE}py\nprint(1)\n${FENCE}\n> אחרי ~~ישן~~ \\*לא\\*`, 'print(1) אחרי ישן *לא*'],
      ['- [x] done\n- [ ] open\n\n$$\\frac12$$', '☑ done ☐ open \\frac12'],
    ];
    const [gemini, claude, gpt, grok] = answers.map(([text]) => json([msg('user', '**כמו שנכתב**', T0), msg('bot', text, T0)]));
    await seed(page, {
      h_gemini: gemini, h_claude: claude, h_gpt: gpt, h_grok: grok,
      h_community: json([msg('bot', '# **שלום**', T0, { who: 'grok' })]),
    });
    const got = await rows(page);
    expect(got.slice(1, 5).map((r) => r.line)).toEqual(answers.map(([, line]) => line));
    expect(got[0].line).toBe('גרוק: שלום');
    // A user's own message is shown as typed.
    await seed(page, { h_gpt: json([msg('user', '**כמו שנכתב**', T0)]) });
    expect((await rows(page))[3].line).toBe('**כמו שנכתב**');
  });

  test('search by name as typed or by id in lower case', async ({ page }) => {
    await seed(page, {
      contacts: json([
        { id: '1700000000001', name: 'אמא', phone: '0501234567' },
        { id: '1700000000002', name: 'Con Man', phone: '0529999999' },
      ]),
    });
    const cases = [
      ['gem', ['גימיני']],
      ['קל', ['קלוד']],
      ['GPT', ['GPT']],
      ['gpt', ['GPT']],
      ['con', ['אמא', 'Con Man']],
      ['Con', ['אמא', 'Con Man']],
      ['0000000002', ['Con Man']],
      ['0501234', []],
      ['  הקהילה  ', ['הקהילה']],
      ['', ['הקהילה', 'גימיני', 'קלוד', 'GPT', 'גרוק', 'אמא', 'Con Man']],
    ];
    for (const [q, want] of cases) {
      await page.fill('#q', q);
      expect(await rowNames(page), `search "${q}"`).toEqual(want);
    }
  });

  test('names and texts holding markup or quotes show as typed', async ({ page, pageErrors }) => {
    const name = `<img src=x onerror="window.hacked=1"> "ד'"`;
    await seed(page, {
      contacts: json([{ id: '1', name, phone: '<b>050</b>' }, { id: '2', name: '<', phone: '1' }]),
      'h_contact:2': json([msg('user', '<script>window.hacked=2</script>', T0)]),
    });
    const got = await rows(page);
    expect(got[5]).toMatchObject({ name, line: '<b>050</b>' });
    expect(got[6]).toMatchObject({ name: '<', line: '<script>window.hacked=2</script>' });
    await expect(page.locator('#list .row').nth(6).locator('.cav')).toHaveText('<');
    await expect(page.locator('#list .row').nth(5).locator('.cav')).toHaveText('<');
    expect(await page.evaluate(() => window.hacked)).toBeUndefined();
    expect(pageErrors).toEqual([]);
  });

  test('a row opens its chat and the communities tab opens the community', async ({ page }) => {
    await seed(page, { k_claude: json('key') });
    await page.locator('#list .row').nth(2).click();
    await expect(page.locator('#cname')).toHaveText('קלוד');
    await page.click('#back');
    await page.click('#navComm');
    await expect(page.locator('#cname')).toHaveText('הקהילה');
    expect(await page.evaluate(() => homeTab)).toBe('chats');
  });
});

test.describe('calls tab', () => {
  test('shows the newest 60 of 75 Gemini messages, newest first', async ({ page }) => {
    const log = [];
    for (let i = 0; i < 75; i++) {
      log.push(msg(i % 2 ? 'bot' : 'user', `הודעה ${i} ` + 'א'.repeat(50), T0 + i * 60000));
    }
    await seed(page, { h_gemini: json(log) });
    await page.click('#navCalls');
    await expect(page.locator('#list > .featureButton')).toHaveText('חיוג לגימיני');
    const got = await page.$$eval('#list .row', (list) => list.map((r) => ({
      name: r.querySelector('.rt b').textContent,
      line: r.querySelector('.ln').textContent,
      icon: r.querySelector('.ln use').getAttribute('href'),
      color: getComputedStyle(r.querySelector('.ln svg')).color,
      img: r.querySelector('img.av').getAttribute('src'),
    })));
    expect(got).toHaveLength(60);
    const want = (i) => (i % 2 ? 'נכנס • ' : 'יוצא • ') + `הודעה ${i} ` + 'א'.repeat(40 - `הודעה ${i} `.length);
    expect(got[0]).toEqual({ name: 'גימיני', line: want(74), icon: '#i-tel', color: 'rgb(83, 189, 235)', img: 'gemini.png' });
    expect(got[1]).toMatchObject({ line: want(73), color: 'rgb(134, 150, 160)' });
    expect(got[59].line).toBe(want(15));
    const stamp = await page.evaluate((t) => time(t), T0 + 74 * 60000);
    await expect(page.locator('#list .row .tm').first()).toHaveText(stamp);
    await page.locator('#list .row').nth(10).click();
    await expect(page.locator('#cname')).toHaveText('גימיני');
  });

  test('without Gemini history shows the dial button above the hint', async ({ page }) => {
    await seed(page, { h_claude: json([msg('user', 'x', T0)]) });
    await page.click('#navCalls');
    const kids = await page.$$eval('#list > *', (l) => l.map((e) => [e.className, e.textContent]));
    expect(kids).toEqual([['featureButton', 'חיוג לגימיני'], ['hint', 'אין עדיין היסטוריית שיחות עם גימיני']]);
    await expect(page.locator('#navCalls')).toHaveClass(/\bon\b/);
    await expect(page.locator('#navChats')).not.toHaveClass(/\bon\b/);
  });
});

test.describe('contacts', () => {
  test('the sheet refuses empty fields and adds a contact', async ({ page }) => {
    await seed(page, {});
    const host = await page.evaluate(() => new URL(SETTINGS.messengerLink).host);
    await page.click('#fabBtn');
    const sheet = page.locator('#contactSheet');
    await expect(sheet).toBeVisible();
    await expect(sheet).toContainText(`(${host})`);
    for (const [name, phone] of [['', ''], ['דנה', '   '], ['  ', '050']]) {
      await page.fill('#cName', name);
      await page.fill('#cPhone', phone);
      await page.click('#cSaveBtn');
      await expect(sheet).toBeVisible();
    }
    expect(await page.evaluate(() => localStorage.getItem('contacts'))).toBeNull();
    await page.fill('#cName', '  דנה  ');
    await page.fill('#cPhone', ' 050-1234567 ');
    const before = Date.now();
    await page.click('#cSaveBtn');
    await expect(sheet).toBeHidden();
    await expect(page.locator('#cName')).toHaveValue('');
    await expect(page.locator('#cPhone')).toHaveValue('');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('contacts')));
    expect(stored).toHaveLength(1);
    expect(stored[0]).toMatchObject({ name: 'דנה', phone: '050-1234567' });
    expect(stored[0].id).toMatch(/^\d+$/);
    expect(Number(stored[0].id)).toBeGreaterThanOrEqual(before - 5000);
    expect((await rows(page))[5]).toEqual({ name: 'דנה', line: '050-1234567', tick: false, tm: '' });
    await expect(page.locator('#list .row').nth(5).locator('.cav')).toHaveText('ד');
  });

  test('a click beside the panel closes the sheet', async ({ page }) => {
    await seed(page, {});
    await page.click('#fabBtn');
    await page.locator('#contactSheet').click({ position: { x: 5, y: 5 } });
    await expect(page.locator('#contactSheet')).toBeHidden();
  });

  test('a text message opens the click-to-chat address of the digits', async ({ page, context }) => {
    await seed(page, { contacts: json([{ id: '1700000000000', name: 'דנה', phone: '+972 50-123-4567' }]) });
    const base = await setAddress(page, 'messengerLink', 'https://chat.vezizov.test');
    const seen = await recordOrigin(context, base);
    await page.locator('#list .row').nth(5).click();
    await expect(page.locator('#cname')).toHaveText('דנה');
    await expect(page.locator('#csub')).toHaveText('+972 50-123-4567');
    const popup = context.waitForEvent('page');
    await page.fill('#inp', 'מה שלומך? & 100% "כן"');
    await page.click('#send');
    await popup;
    await expect.poll(() => seen.length).toBe(1);
    expect(seen[0]).toBe(base + '/972501234567?text=' + encodeURIComponent('מה שלומך? & 100% "כן"'));
    const stored = await storedValue(page, 'h_contact:1700000000000');
    expect(stored).toEqual([{ r: 'user', text: 'מה שלומך? & 100% "כן"', t: expect.any(Number), att: null }]);
    await expect(page.locator('#msgs .m.u')).toHaveCount(1);
    // The outside page has no handle on the app's window.
    const pages = context.pages();
    expect(await pages[pages.length - 1].evaluate(() => window.opener)).toBeNull();
  });

  test('an image alone is kept in the chat and opens nothing', async ({ page, context }) => {
    await seed(page, { contacts: json([{ id: '5', name: 'אבא', phone: '0501111111' }]) });
    const base = await setAddress(page, 'messengerLink', 'https://chat.vezizov.test');
    const seen = await recordOrigin(context, base);
    await page.evaluate(() => openChat('contact:5'));
    const att = { kind: 'image', mime: 'image/png', name: 'cat.png',
      data: 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==' };
    await page.evaluate((a) => sendToContact('', a), att);
    const stored = await storedValue(page, 'h_contact:5');
    expect(stored).toEqual([{ r: 'user', text: '(קובץ: cat.png)', t: expect.any(Number), att }]);
    await expect(page.locator('#msgs img.att')).toHaveCount(1);
    await page.waitForTimeout(300);
    expect(seen).toEqual([]);
    expect(context.pages()).toHaveLength(1);
  });

  test('a phone without digits still keeps the message and opens an empty path', async ({ page, context }) => {
    await seed(page, { contacts: json([{ id: '6', name: 'X', phone: 'אין' }]) });
    const base = await setAddress(page, 'messengerLink', 'https://chat.vezizov.test');
    const seen = await recordOrigin(context, base);
    await page.evaluate(() => { openChat('contact:6'); sendToContact('hi', null); });
    await expect.poll(() => seen.length).toBe(1);
    expect(seen[0]).toBe(base + '/?text=hi');
  });
});

test.describe('updates tab', () => {
  test('hides the search, chips and add button; chats brings them back with the search applied', async ({ page }) => {
    await seed(page, {});
    await page.fill('#q', 'gem');
    await page.click('#navUpd');
    for (const id of ['#searchBar', '#chipsBar', '#fabBtn']) await expect(page.locator(id)).toBeHidden();
    await expect(page.locator('#navUpd')).toHaveClass(/\bon\b/);
    // The forum's site is still a placeholder in this build: no row leads to a page that is not there.
    await expect(page.locator('.newsStrip')).toBeVisible();
    expect(await rows(page)).toEqual([]);
    await page.click('#navChats');
    await expect(page.locator('#searchBar')).toHaveCSS('display', 'flex');
    await expect(page.locator('#chipsBar')).toHaveCSS('display', 'flex');
    await expect(page.locator('#fabBtn')).toHaveCSS('display', 'grid');
    expect(await rowNames(page)).toEqual(['גימיני']);
  });

  test('the forum row opens the recent posts in a frame; back empties it', async ({ page, context }) => {
    await allowFrame(context, 'https://meridot.test');
    await seed(page, {});
    const base = await setAddress(page, 'forumSite', 'https://meridot.test');
    const seen = await recordOrigin(context, base);
    await page.click('#navUpd');
    expect(await rows(page)).toEqual([{
      name: 'קהילת Meridot', line: 'כל הפוסטים האחרונים של הפורום, בזמן אמת', tick: false, tm: '',
    }]);
    await page.locator('#list .row').last().click();
    await expect(page.locator('#updView')).toHaveClass(/\bon\b/);
    const frame = page.locator('#updFrame iframe');
    await expect(frame).toHaveAttribute('title', 'Meridot');
    await expect(frame).toHaveAttribute('src', base + '/recent');
    await expect.poll(() => seen).toEqual([base + '/recent']);
    const box = await frame.boundingBox();
    const host = await page.locator('#updFrame').boundingBox();
    expect(Math.round(box.width)).toBe(Math.round(host.width));
    await page.click('#updBack');
    await expect(page.locator('#updFrame')).toBeEmpty();
    await expect(page.locator('#home')).toHaveClass(/\bon\b/);
    await expect(page.locator('#updView')).not.toHaveClass(/\bon\b/);
  });
});
