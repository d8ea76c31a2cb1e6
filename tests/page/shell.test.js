// The page's skeleton: the document and its elements, the screen switch in the phone and the
// two-pane layouts, the theme switch, the avatars and the start-up sequence (last chat, setup
// dialog once).
const { test, expect } = require('./harness');

const json = (v) => JSON.stringify(v);

// Replaces the whole local storage and loads the page again, as a later start would.
async function restart(page, entries) {
  await page.evaluate((e) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(e)) localStorage.setItem(k, v);
  }, entries);
  await page.reload();
}

// Ids of the screens currently marked `on`, and whether home is the side pane.
function screensOn(page) {
  return page.evaluate(() => ({
    on: [...document.querySelectorAll('.screen.on')].map((s) => s.id),
    side: document.getElementById('home').classList.contains('desktopSide'),
  }));
}

function box(page, sel) {
  return page.locator(sel).evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { left: Math.round(r.left), right: Math.round(r.right), width: Math.round(r.width),
      top: Math.round(r.top), bottom: Math.round(r.bottom) };
  });
}

// The desktop placeholder is the home screen's ::after; "none" when it is not drawn.
function placeholder(page) {
  return page.evaluate(() => {
    const home = document.getElementById('home');
    const cs = getComputedStyle(home, '::after');
    return { content: cs.content, display: cs.display, background: cs.backgroundColor };
  });
}

test.describe('document', () => {
  test('head and root are as the window expects', async ({ page, pageErrors }) => {
    const head = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      dir: document.documentElement.dir,
      charset: document.characterSet,
      viewport: document.querySelector('meta[name=viewport]').content,
      themeColor: document.querySelector('meta[name=theme-color]').content,
      title: document.title,
      styles: document.querySelectorAll('style').length,
      scripts: document.querySelectorAll('script').length,
      lastIsScript: document.body.lastElementChild.tagName,
    }));
    expect(head).toEqual({
      lang: 'he', dir: 'ltr', charset: 'UTF-8',
      viewport: 'width=device-width, initial-scale=1, viewport-fit=cover',
      themeColor: '#0b141a', title: 'Vezizov AI', styles: 1, scripts: 1, lastIsScript: 'SCRIPT',
    });
    expect(pageErrors).toEqual([]);
  });

  test('every element of the screens, dialogs and overlays is there once', async ({ page }) => {
    const ids = [
      'home', 'phoneOpen', 'themeBtn', 'openPerm', 'searchBar', 'q', 'chipsBar', 'chipAll', 'chipUnread',
      'chipFav', 'list', 'fabBtn', 'navChats', 'navUnread', 'navUnreadText', 'navUpd', 'navComm', 'navCalls',
      'updView', 'updBack', 'updFrame',
      'chat', 'back', 'cavw', 'cname', 'csub', 'dial', 'dots', 'menu', 'mModel', 'mDeep', 'mApk',
      'mKey', 'mFav', 'mClear', 'keyBox', 'msgs', 'prevw', 'pclose', 'ptitle', 'pframe', 'sheet', 'shsub',
      'shlist', 'deepbar', 'deepBtn', 'apkBtn', 'attbar', 'attImg', 'attName', 'attX', 'emojiBox',
      'fileInp', 'comp', 'emojiBtn', 'inp', 'clipBtn', 'send', 'sIc',
      'callScr', 'callAv', 'callName', 'retryVoice', 'callStat', 'callEnd',
      'contactSheet', 'cName', 'cPhone', 'cSaveBtn',
      'deviceBox', 'phoneText', 'phoneMic', 'phoneRun', 'phoneStatus', 'closePhone',
      'setup', 'settingsStatus', 'finishSetup',
    ];
    const counts = await page.evaluate((list) =>
      list.filter((id) => document.querySelectorAll('[id="' + id + '"]').length !== 1), ids);
    expect(counts).toEqual([]);
    const screens = await page.$$eval('.screen', (s) => s.map((e) => e.id));
    expect(screens).toEqual(['home', 'updView', 'chat', 'callScr']);
    const dialogs = await page.$$eval('dialog', (d) => d.map((e) => e.id));
    expect(dialogs).toEqual(['deviceBox', 'setup', 'signIn']);
  });

  test('static texts, labels and attributes', async ({ page }) => {
    const text = (id) => page.locator('#' + id);
    const expected = {
      csub: 'מחובר', callStat: 'מתחבר...', retryVoice: 'דבר שוב', pclose: 'סגור',
      mModel: 'בחירת דגם', mDeep: 'מצב מעמיק', mApk: 'יצירת APK', mKey: 'מפתח API והגדרות',
      mClear: 'נקה שיחה', navChats: "צ'אטים", navUpd: 'עדכונים', navComm: 'קהילות',
      navCalls: 'שיחות', deepBtn: 'מצב מעמיק', apkBtn: 'יצירת APK', attX: '✕',
      cSaveBtn: 'הוסף איש קשר', phoneMic: '🎙 דיבור', phoneRun: 'בצע', closePhone: 'סגור',
      finishSetup: 'סיום',
    };
    for (const [id, t] of Object.entries(expected)) await expect(text(id), id).toHaveText(t);
    await expect(page.locator('#updView h2')).toHaveText('עדכוני AI');
    await expect(page.locator('#home h1')).toHaveText('Vezizov AI');
    await expect(page.locator('#chipsBar .chip2')).toHaveText(['הכל', 'שלא נקראו', 'מועדפים']);
    await expect(page.locator('#chipsBar .chip2.on')).toHaveText(['הכל']);
    await expect(page.locator('#chipsBar .chip2[aria-pressed="true"]')).toHaveText(['הכל']);
    await expect(page.locator('#sheet h3')).toHaveText('בחירת דגם');
    await expect(page.locator('#setup h2')).toHaveText('הגדרת Vezizov AI למחשב');
    await expect(page.locator('#setup button[data-action]')).toHaveText(
      ['אפשר מיקרופון', 'אפשר מצלמה', 'אפשר התראות', 'חיבור חשבון Google']);
    await expect(page.locator('#deviceBox h2')).toHaveText('פקודות בטלפון');

    const attrs = await page.evaluate(() => ({
      q: document.getElementById('q').placeholder,
      inp: document.getElementById('inp').placeholder,
      inpDir: document.getElementById('inp').dir,
      inpRows: document.getElementById('inp').rows,
      cnameDir: document.getElementById('cname').dir,
      accept: document.getElementById('fileInp').accept,
      fileHidden: document.getElementById('fileInp').hidden,
      sandbox: document.getElementById('pframe').getAttribute('sandbox'),
      sendIcon: document.querySelector('#sIc use').getAttribute('href'),
      retryHidden: document.getElementById('retryVoice').hidden,
      callStatRole: document.getElementById('callStat').getAttribute('role'),
      phoneOpen: [document.getElementById('phoneOpen').getAttribute('aria-label'),
        document.getElementById('phoneOpen').title],
      themeTitle: document.getElementById('themeBtn').title,
      openPerm: document.getElementById('openPerm').getAttribute('aria-label'),
      dial: document.getElementById('dial').getAttribute('aria-label'),
      callEnd: document.getElementById('callEnd').getAttribute('aria-label'),
      cName: document.getElementById('cName').placeholder,
      cPhone: [document.getElementById('cPhone').placeholder, document.getElementById('cPhone').type,
        document.getElementById('cPhone').dir],
      phoneText: document.getElementById('phoneText').placeholder,
      apkDimmed: document.getElementById('apkBtn').classList.contains('dis'),
      hiddenAtFirst: ['keyBox', 'prevw', 'sheet', 'deepbar', 'attImg', 'contactSheet']
        .filter((id) => getComputedStyle(document.getElementById(id)).display !== 'none'),
      closedPanels: ['menu', 'emojiBox', 'attbar']
        .filter((id) => getComputedStyle(document.getElementById(id)).display !== 'none'),
    }));
    expect(attrs).toEqual({
      q: 'חיפוש', inp: 'הודעה', inpDir: 'auto', inpRows: 1, cnameDir: 'auto',
      accept: 'image/*,.pdf,.txt,.csv,.json', fileHidden: true,
      sandbox: 'allow-scripts allow-forms allow-modals allow-popups', sendIcon: '#i-mic',
      retryHidden: true, callStatRole: 'status', phoneOpen: ['פקודות בטלפון', 'פקודות בטלפון'],
      themeTitle: 'מצב כהה/בהיר', openPerm: 'הרשאות', dial: 'חיוג לגימיני', callEnd: 'סיום שיחה',
      cName: 'לדוגמה: אמא', cPhone: ['05XXXXXXXX', 'tel', 'ltr'],
      phoneText: 'לדוגמה: ווליום 40 אחוז', apkDimmed: true, hiddenAtFirst: [], closedPanels: [],
    });
  });

  test('directions: mirrored home, left-to-right chat frame', async ({ page }) => {
    const dirs = await page.evaluate(() => {
      const d = (sel) => getComputedStyle(document.querySelector(sel)).direction;
      return {
        root: d('html'), home: d('#home'), updView: d('#updView'), chat: d('#chat'),
        callScr: d('#callScr'), title: d('#home h1'), setup: d('#setup'), device: d('#deviceBox'),
        keyBox: d('#keyBox'), menuItem: d('#mModel'), deepbar: d('#deepbar'), attbar: d('#attbar'),
        emoji: d('#emojiBox'), csub: d('#csub'), cPhone: d('#cPhone'), sheetPanel: d('#sheet .sp'),
        contactPanel: d('#contactSheet .sp'), previewBar: d('#prevw .pbar'),
        csubAlign: getComputedStyle(document.getElementById('csub')).textAlign,
        menuAlign: getComputedStyle(document.getElementById('mModel')).textAlign,
        cPhoneAlign: getComputedStyle(document.getElementById('cPhone')).textAlign,
      };
    });
    expect(dirs).toEqual({
      root: 'ltr', home: 'rtl', updView: 'rtl', chat: 'ltr', callScr: 'rtl', title: 'ltr',
      setup: 'rtl', device: 'rtl', keyBox: 'rtl', menuItem: 'rtl', deepbar: 'rtl', attbar: 'rtl',
      emoji: 'rtl', csub: 'rtl', cPhone: 'ltr', sheetPanel: 'rtl', contactPanel: 'rtl',
      previewBar: 'rtl', csubAlign: 'left', menuAlign: 'right', cPhoneAlign: 'left',
    });
  });

  test('the icon sprite defines every symbol and the icons draw', async ({ page }) => {
    const symbols = await page.$$eval('svg symbol', (s) => s.map((e) => [e.id, e.getAttribute('viewBox')]));
    const names = ['i-back', 'i-vid', 'i-tel', 'i-dots', 'i-smile', 'i-clip', 'i-mic', 'i-send',
      'i-stop', 'i-tick', 'i-search', 'i-chat', 'i-newchat', 'i-upd', 'i-comm', 'i-bulb', 'i-apk'];
    expect(symbols).toEqual(names.map((n) => [n, '0 0 24 24']));
    // Every reference in the markup names a defined symbol and draws at 24 x 24.
    const refs = await page.$$eval('use', (uses) => uses.map((u) =>
      ({ href: u.getAttribute('href'), ok: !!document.querySelector(u.getAttribute('href')) })));
    expect(refs.filter((r) => !r.ok)).toEqual([]);
    expect(await box(page, '#openPerm svg')).toMatchObject({ width: 24 });
  });
});

test.describe('shared helpers', () => {
  test('escapeAttr replaces the five markup characters', async ({ page }) => {
    const cases = [
      ['<b>', '&lt;b&gt;'],
      ['a "q" & \'s\'', 'a &quot;q&quot; &amp; &#39;s&#39;'],
      ['&amp;', '&amp;amp;'],
      ['שלום', 'שלום'],
      [42, '42'],
      [null, 'null'],
      ['', ''],
    ];
    const got = await page.evaluate((c) => c.map(([v]) => escapeAttr(v)), cases);
    expect(got).toEqual(cases.map(([, out]) => out));
    // A name placed into markup through it shows as typed.
    const shown = await page.evaluate(() => {
      const d = document.createElement('div');
      d.innerHTML = '<span title="' + escapeAttr('x" onmouseover="y') + '">' +
        escapeAttr('<b>דני\'s</b>') + '</span>';
      return [d.textContent, d.querySelector('span').title, d.querySelector('b')];
    });
    expect(shown).toEqual(['<b>דני\'s</b>', 'x" onmouseover="y', null]);
  });

  test('$ finds the current element by its id', async ({ page }) => {
    const got = await page.evaluate(() => {
      const first = $('q') === document.getElementById('q');
      const el = document.createElement('p');
      el.id = 'late';
      document.body.appendChild(el);
      return [first, $('late') === el, $('nothing')];
    });
    expect(got).toEqual([true, true, null]);
  });

  test('IMG names the four avatars, 180 x 180 images served beside the page', async ({ page }) => {
    expect(await page.evaluate(() => IMG)).toEqual(
      { gemini: 'gemini.png', claude: 'claude.png', gpt: 'gpt.png', grok: 'grok.png' });
    const sizes = await page.evaluate(() => Promise.all(Object.values(IMG).map((src) =>
      new Promise((resolve) => {
        const img = new Image();
        img.onload = () => resolve([src, img.naturalWidth, img.naturalHeight]);
        img.onerror = () => resolve([src, 0, 0]);
        img.src = src;
      }))));
    expect(sizes).toEqual(['gemini.png', 'claude.png', 'gpt.png', 'grok.png'].map((s) => [s, 180, 180]));
  });

  test('gav is a round 2 x 2 grid of the four bots, mirrored by its container', async ({ page }) => {
    const got = await page.evaluate(() => {
      const place = (dir) => {
        const holder = document.createElement('div');
        holder.dir = dir;
        holder.style.cssText = 'position:fixed;top:0;left:0';
        holder.innerHTML = gav(52);
        document.body.appendChild(holder);
        const g = holder.firstElementChild;
        const r = g.getBoundingClientRect();
        const cells = [...g.querySelectorAll('img')].map((i) => {
          const b = i.getBoundingClientRect();
          return [i.getAttribute('src'), b.left < r.left + r.width / 2 ? 'L' : 'R',
            b.top < r.top + r.height / 2 ? 'T' : 'B'];
        });
        const cs = getComputedStyle(g);
        const looks = { w: r.width, h: r.height, radius: cs.borderRadius, ground: cs.backgroundColor,
          gap: cs.gap, cells };
        holder.remove();
        return looks;
      };
      return { rtl: place('rtl'), ltr: place('ltr'), small: gav(40).includes('width:40px;height:40px') };
    });
    const common = { w: 52, h: 52, radius: '50%', ground: 'rgb(11, 20, 26)', gap: '1px' };
    expect(got.ltr).toEqual({ ...common, cells: [['gemini.png', 'L', 'T'], ['claude.png', 'R', 'T'],
      ['gpt.png', 'L', 'B'], ['grok.png', 'R', 'B']] });
    expect(got.rtl).toEqual({ ...common, cells: [['gemini.png', 'R', 'T'], ['claude.png', 'L', 'T'],
      ['gpt.png', 'R', 'B'], ['grok.png', 'L', 'B']] });
    expect(got.small).toBe(true);
  });
});

test.describe('theme', () => {
  const themeState = (page) => page.evaluate(() => ({
    attr: document.documentElement.getAttribute('data-theme'),
    glyph: document.getElementById('themeBtn').textContent,
    stored: localStorage.getItem('theme'),
    text: getComputedStyle(document.body).color,
    panel: getComputedStyle(document.getElementById('home')).backgroundColor,
  }));
  const DARK = { attr: 'dark', glyph: '🌙', stored: '"dark"', text: 'rgb(233, 237, 239)',
    panel: 'rgb(11, 20, 26)' };
  const LIGHT = { attr: 'light', glyph: '☀️', stored: '"light"', text: 'rgb(17, 27, 33)',
    panel: 'rgb(255, 255, 255)' };

  test('starts dark, switches by the button, and the choice holds at the next start', async ({ page, pageErrors }) => {
    await restart(page, { asked_windows35: 'true' });
    expect(await themeState(page)).toEqual(DARK);
    await page.click('#themeBtn');
    expect(await themeState(page)).toEqual(LIGHT);
    await page.reload();
    expect(await themeState(page)).toEqual(LIGHT);
    await page.click('#themeBtn');
    expect(await themeState(page)).toEqual(DARK);
    await page.reload();
    expect(await themeState(page)).toEqual(DARK);
    expect(pageErrors).toEqual([]);
  });

  test('a stored theme other than "light" shows dark, and the next click gives light', async ({ page }) => {
    for (const stored of ['"blue"', '42', 'not json', 'null']) {
      await restart(page, { asked_windows35: 'true', theme: stored });
      const s = await themeState(page);
      expect({ attr: s.attr === 'light', glyph: s.glyph, text: s.text }, stored)
        .toEqual({ attr: false, glyph: DARK.glyph, text: DARK.text });
      await page.click('#themeBtn');
      expect(await themeState(page), stored).toEqual(LIGHT);
    }
  });

  test('the accent differs between the themes; the theme-color meta stays', async ({ page }) => {
    await restart(page, { asked_windows35: 'true' });
    const accent = () => page.evaluate(() => [
      getComputedStyle(document.querySelector('#home h1')).color,
      document.querySelector('meta[name=theme-color]').content,
      getComputedStyle(document.body).transitionDuration,
    ]);
    expect(await accent()).toEqual(['rgb(37, 211, 102)', '#0b141a', '0.2s']);
    await page.evaluate(() => applyTheme('light'));
    expect(await accent()).toEqual(['rgb(0, 128, 105)', '#0b141a', '0.2s']);
  });
});

test.describe('screen switch', () => {
  test('at 500 px one screen at a time, in a centred column', async ({ page, pageErrors }) => {
    await page.setViewportSize({ width: 500, height: 800 });
    await restart(page, { asked_windows35: 'true' });
    expect(await screensOn(page)).toEqual({ on: ['home'], side: false });
    for (const id of ['chat', 'updView', 'callScr', 'home']) {
      await page.evaluate((i) => show(i), id);
      expect(await screensOn(page), id).toEqual({ on: [id], side: false });
      expect(await box(page, '#' + id), id).toMatchObject({ left: 0, width: 500, top: 0, bottom: 800 });
    }
    expect((await placeholder(page)).content).toBe('none');
    expect(pageErrors).toEqual([]);
  });

  test('between 650 and 900 px the column is 680 wide with a shadow', async ({ page }) => {
    await page.setViewportSize({ width: 800, height: 700 });
    await restart(page, { asked_windows35: 'true' });
    expect(await box(page, '#home')).toMatchObject({ left: 60, width: 680 });
    const shadow = await page.evaluate(() => getComputedStyle(document.getElementById('home')).boxShadow);
    expect(shadow).toBe('rgba(0, 0, 0, 0.4) 0px 0px 45px 0px');
    await page.setViewportSize({ width: 600, height: 700 });
    expect(await box(page, '#home')).toMatchObject({ left: 40, width: 520 });
  });

  test('at 1280 px chat and updates keep home as the right pane', async ({ page, pageErrors }) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await restart(page, { asked_windows35: 'true' });
    // Home alone: the pane on the right, the placeholder on the left.
    expect(await screensOn(page)).toEqual({ on: ['home'], side: false });
    expect(await box(page, '#home')).toMatchObject({ left: 850, right: 1280, width: 430 });
    const ph = await placeholder(page);
    expect(ph.content).toBe('"Vezizov AI  •  בחר שיחה או ערוץ עדכונים"');
    expect(ph.background).toBe('rgb(11, 20, 26)');

    for (const id of ['chat', 'updView']) {
      await page.evaluate((i) => show(i), id);
      expect(await screensOn(page), id).toEqual({ on: ['home', id], side: true });
      expect(await box(page, '#' + id), id).toMatchObject({ left: 0, right: 850 });
      expect(await box(page, '#home'), id).toMatchObject({ left: 850, width: 430 });
      expect((await placeholder(page)).content, id).toBe('none');
    }
    // A click in the chat pane reaches the chat, not a placeholder.
    const hit = await page.evaluate(() => document.elementFromPoint(400, 400).closest('.screen').id);
    expect(hit).toBe('updView');

    await page.evaluate(() => show('callScr'));
    expect(await screensOn(page)).toEqual({ on: ['callScr'], side: false });
    expect(await box(page, '#callScr')).toMatchObject({ left: 0, width: 1280 });

    await page.evaluate(() => show('home'));
    expect(await screensOn(page)).toEqual({ on: ['home'], side: false });
    expect((await placeholder(page)).content).not.toBe('none');
    expect(pageErrors).toEqual([]);
  });

  test('the pane rule is taken when a screen is shown, not on resize', async ({ page }) => {
    await page.setViewportSize({ width: 500, height: 800 });
    await restart(page, { asked_windows35: 'true' });
    await page.evaluate(() => show('chat'));
    await page.setViewportSize({ width: 1280, height: 800 });
    // Opened narrow, then widened: the chat pane with an empty strip where home would be.
    expect(await screensOn(page)).toEqual({ on: ['chat'], side: false });
    expect(await box(page, '#chat')).toMatchObject({ left: 0, right: 850 });

    await page.evaluate(() => show('chat'));
    expect(await screensOn(page)).toEqual({ on: ['home', 'chat'], side: true });
    // Opened wide, then narrowed: the chat lies over the home list.
    await page.setViewportSize({ width: 500, height: 800 });
    const top = await page.evaluate(() => document.elementFromPoint(250, 400).closest('.screen').id);
    expect(top).toBe('chat');
  });

  test('900 px is the first two-pane width', async ({ page }) => {
    for (const [width, side] of [[899, false], [900, true]]) {
      await page.setViewportSize({ width, height: 700 });
      await page.evaluate(() => show('chat'));
      expect((await screensOn(page)).side, String(width)).toBe(side);
    }
  });
});

test.describe('start-up', () => {
  test('a first start stores the setup flag and opens the dialog once', async ({ page, pageErrors }) => {
    // The harness's page is a first start in a fresh profile.
    expect(await page.evaluate(() => [$('setup').open, $('setup').matches(':modal'),
      localStorage.getItem('asked_windows35')])).toEqual([true, true, 'true']);
    // Dismissed without a choice: never offered again.
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => $('setup').open)).toBe(false);
    await page.reload();
    expect(await page.evaluate(() => $('setup').open)).toBe(false);
    expect(pageErrors).toEqual([]);
  });

  test('a flag that is not true offers the dialog again', async ({ page }) => {
    for (const v of ['false', '"true"', '1', '{}', 'garbage']) {
      await restart(page, { asked_windows35: v });
      expect(await page.evaluate(() => [$('setup').open, localStorage.getItem('asked_windows35')]), v)
        .toEqual([true, 'true']);
    }
  });

  test('starts on home with the chat list and the dark theme', async ({ page, pageErrors }) => {
    await restart(page, { asked_windows35: 'true' });
    expect(await screensOn(page)).toEqual({ on: ['home'], side: false });
    expect(await page.locator('#list .row').count()).toBe(5);
    expect(await page.evaluate(() => localStorage.getItem('theme'))).toBe('"dark"');
    expect(pageErrors).toEqual([]);
  });

  const reopenCases = [
    { name: 'a bot', last: '"claude"', opens: 'קלוד' },
    { name: 'the community', last: '"community"', opens: 'הקהילה', extra: { comm_skip: 'true' } },
    { name: 'a contact that exists', last: '"contact:17"', opens: 'דנה' },
    { name: 'a deleted contact', last: '"contact:99"', opens: null },
    { name: 'an unknown id', last: '"toString"', opens: null },
    { name: 'a value that is not a string', last: '["gemini"]', opens: null },
    { name: 'unreadable storage text', last: '{gemini', opens: null },
  ];
  for (const c of reopenCases) {
    test(`the last chat: ${c.name}`, async ({ page, pageErrors }) => {
      await page.setViewportSize({ width: 500, height: 800 });
      await restart(page, {
        asked_windows35: 'true',
        contacts: json([{ id: '17', name: 'דנה', phone: '0501111111' }]),
        last_chat: c.last,
        ...c.extra,
      });
      if (c.opens) {
        expect(await screensOn(page)).toEqual({ on: ['chat'], side: false });
        await expect(page.locator('#cname')).toHaveText(c.opens);
      } else {
        expect(await screensOn(page)).toEqual({ on: ['home'], side: false });
      }
      expect(pageErrors).toEqual([]);
    });
  }

  test('the setup dialog of a first start lies above the reopened chat', async ({ page }) => {
    await page.setViewportSize({ width: 1280, height: 800 });
    await restart(page, { last_chat: '"gemini"' });
    expect(await screensOn(page)).toEqual({ on: ['home', 'chat'], side: true });
    expect(await page.evaluate(() => $('setup').matches(':modal'))).toBe(true);
    // The bot has no key: its key card is shown behind the dialog.
    await expect(page.locator('#keyBox')).toBeVisible();
  });
});

test.describe('looks', () => {
  // Pictures of the main screens for a person to look at; they are attached to the report.
  for (const theme of ['dark', 'light']) {
    for (const width of [1280, 500]) {
      test(`screenshots, ${theme}, ${width} px`, async ({ page, pageErrors }, info) => {
        await page.setViewportSize({ width, height: 800 });
        const now = Date.now();
        await restart(page, {
          asked_windows35: 'true', theme: json(theme), k_gemini: json('test-key'),
          contacts: json([{ id: '5', name: 'אמא', phone: '0501234567' }]),
          h_gemini: json([
            { r: 'user', text: 'שלום, תכתוב לי פונקציה קטנה?', t: now - 60000, att: null },
            { r: 'bot', text: 'בטח! הנה:\n```js\nconst add = (a, b) => a + b;\n```\nבהצלחה.', t: now },
          ]),
        });
        await info.attach('home', { body: await page.screenshot(), contentType: 'image/png' });
        await page.evaluate(() => openChat('gemini'));
        await page.waitForTimeout(300);
        await info.attach('chat', { body: await page.screenshot(), contentType: 'image/png' });
        await page.evaluate(() => show('callScr'));
        await info.attach('call', { body: await page.screenshot(), contentType: 'image/png' });
        await page.evaluate(() => { show('home'); $('setup').showModal(); });
        await info.attach('setup', { body: await page.screenshot(), contentType: 'image/png' });
        // The bubbles keep their colours per theme and the wallpaper lies under them.
        const looks = await page.evaluate(() => ({
          out: getComputedStyle(document.querySelector('#msgs .m.u')).backgroundColor,
          wallpaper: getComputedStyle(document.getElementById('msgs')).backgroundImage.startsWith('url("data:image/svg+xml'),
        }));
        expect(looks).toEqual({
          out: theme === 'dark' ? 'rgb(0, 92, 75)' : 'rgb(217, 253, 211)', wallpaper: true,
        });
        expect(pageErrors).toEqual([]);
      });
    }
  }
});
