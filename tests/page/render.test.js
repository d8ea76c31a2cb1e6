// Rich message rendering: answer parsing, code boxes and their buttons, bubbles and grouping,
// notes and error lines, downloads, copy, and the sandboxed preview.
const { test, expect } = require('./harness');

const FENCE = '```';

// The setup dialog is offered once at the first start of a profile; these tests start past it.
test.beforeEach(async ({ page }) => {
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
});

// Opens a private bot chat whose messages show (a stored key, so no key card).
async function openBotChat(page, k = 'gpt') {
  await page.evaluate(async (bot) => {
    await saveKey(bot, 'sk-render-test');
    openChat(bot);
  }, k);
  await expect(page.locator('#msgs')).toBeVisible();
}

// Renders one message through bubble() and returns the index of its bubble among the bubbles.
async function renderMessage(page, m) {
  return page.evaluate((msg) => {
    bubble(msg);
    scrollToEnd();
    return document.querySelectorAll('#msgs .m').length - 1;
  }, m);
}

const botMsg = (text, extra = {}) => ({ r: 'bot', text, t: Date.UTC(2024, 0, 1, 12, 5), ...extra });

test.describe('parseParts', () => {
  const cases = [
    {
      name: 'plain text',
      text: 'שלום עולם',
      parts: [{ t: 'txt', v: 'שלום עולם' }],
    },
    {
      name: 'text, fence with language, text',
      text: `לפני\n${FENCE}js\nlet a = 1;\n${FENCE}\nאחרי`,
      parts: [{ t: 'txt', v: 'לפני\n' }, { t: 'code', lang: 'js', v: 'let a = 1;' }, { t: 'txt', v: '\nאחרי' }],
    },
    {
      name: 'words after the language are ignored',
      text: `${FENCE}html file index.html\n<p>x</p>\n${FENCE}`,
      parts: [{ t: 'code', lang: 'html', v: '<p>x</p>' }],
    },
    {
      name: 'language is lower-cased, dashes kept',
      text: `${FENCE}Objective-C\n[x y];\n${FENCE}`,
      parts: [{ t: 'code', lang: 'objective-c', v: '[x y];' }],
    },
    {
      name: 'fence without language',
      text: `${FENCE}\nraw\n${FENCE}`,
      parts: [{ t: 'code', lang: '', v: 'raw' }],
    },
    {
      name: 'only one trailing newline of the code is removed',
      text: `${FENCE}py\nprint(1)\n\n${FENCE}`,
      parts: [{ t: 'code', lang: 'py', v: 'print(1)\n' }],
    },
    {
      name: 'unterminated fence runs to the end',
      text: `קוד:\n${FENCE}js\na();\n\nb();\nעוד טקסט`,
      parts: [{ t: 'txt', v: 'קוד:\n' }, { t: 'code', lang: 'js', v: 'a();\n\nb();\nעוד טקסט' }],
    },
    {
      name: 'two fences',
      text: `${FENCE}a\n1\n${FENCE} and ${FENCE}b\n2\n${FENCE}`,
      parts: [{ t: 'code', lang: 'a', v: '1' }, { t: 'txt', v: ' and ' }, { t: 'code', lang: 'b', v: '2' }],
    },
    {
      name: 'an opener without a newline is text',
      text: `inline ${FENCE}code${FENCE} only`,
      parts: [{ t: 'txt', v: `inline ${FENCE}code${FENCE} only` }],
    },
    {
      name: 'whole HTML document without a fence',
      text: 'הנה הדף:\n<!DOCTYPE html><html><head><title>T</title></head></HTML>\nבהצלחה',
      parts: [
        { t: 'txt', v: 'הנה הדף:\n' },
        { t: 'code', lang: 'html', v: '<!DOCTYPE html><html><head><title>T</title></head></HTML>' },
        { t: 'txt', v: '\nבהצלחה' },
      ],
    },
    {
      name: 'HTML without a fence, blank text around it dropped',
      text: '  \n<html lang="he"><body></body></html>\n\n',
      parts: [{ t: 'code', lang: 'html', v: '<html lang="he"><body></body></html>' }],
    },
    {
      name: 'HTML without a fence and without a closing tag runs to the end',
      text: 'x <html>\n<body>hi',
      parts: [{ t: 'txt', v: 'x ' }, { t: 'code', lang: 'html', v: '<html>\n<body>hi' }],
    },
    {
      name: '"<htmlx" is not a document start',
      text: 'the <htmlx> tag',
      parts: [{ t: 'txt', v: 'the <htmlx> tag' }],
    },
    {
      name: 'empty answer',
      text: '',
      parts: [],
    },
  ];
  for (const c of cases) {
    test(c.name, async ({ page }) => {
      expect(await page.evaluate((t) => parseParts(t), c.text)).toEqual(c.parts);
    });
  }

  test('agrees with the fence pattern on generated answers', async ({ page }) => {
    // The scanner must split exactly as the pattern /```([\w-]*)[^\n]*\n([\s\S]*?)(?:```|$)/g.
    const mismatches = await page.evaluate(() => {
      const pieces = ['```', '```js', '```html x', '\n', 'a', ' ', '`', '``', '<html>', 'ש', '-'];
      let seed = 7;
      const rnd = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
      const viaPattern = (s) => {
        const re = /```([\w-]*)[^\n]*\n([\s\S]*?)(?:```|$)/g;
        const out = [];
        let at = 0;
        let m;
        while ((m = re.exec(s)) !== null) {
          if (m.index > at) out.push({ t: 'txt', v: s.slice(at, m.index) });
          out.push({ t: 'code', lang: m[1].toLowerCase(), v: m[2].replace(/\n$/, '') });
          at = re.lastIndex;
          if (at >= s.length) break;
        }
        if (!out.length) return null;
        if (at < s.length) out.push({ t: 'txt', v: s.slice(at) });
        return out;
      };
      const bad = [];
      for (let i = 0; i < 3000; i++) {
        let s = '';
        const n = rnd(12);
        for (let j = 0; j < n; j++) s += pieces[rnd(pieces.length)];
        const want = viaPattern(s);
        if (want && JSON.stringify(want) !== JSON.stringify(parseParts(s))) bad.push(s);
      }
      return bad.slice(0, 5);
    });
    expect(mismatches).toEqual([]);
  });

  test('a hostile long line stays fast', async ({ page }) => {
    const ms = await page.evaluate(() => {
      const s = '```' + 'a'.repeat(200000) + '```'.repeat(100000);
      const t0 = performance.now();
      parseParts(s);
      titleOf('<title'.repeat(100000));
      return performance.now() - t0;
    });
    expect(ms).toBeLessThan(2000);
  });
});

test.describe('titles and file names', () => {
  const cases = [
    ['<html><title>Snake: Game</title></html>', 'Snake: Game', 'Snake-Game'],
    ['<html><body>no title</body></html>', 'אפליקציה', 'אפליקציה'],
    ['<TITLE lang="he">  </TITLE>', 'אפליקציה', 'אפליקציה'],
    ['<title>\n a/b\\c*d?e"f<g>h|i \t</title>', 'a/b\\c*d?e"f<g>h|i', 'a-b-c-d-e-f-g-h-i'],
    ['<title>' + 'x'.repeat(60) + '</title>', 'x'.repeat(40), 'x'.repeat(40)],
    ['<title>***</title>', '***', 'app'],
    ['<title>one</title><title>two</title>', 'one', 'one'],
  ];
  for (const [html, title, name] of cases) {
    test(`${JSON.stringify(html.slice(0, 30))} -> ${name}`, async ({ page }) => {
      const got = await page.evaluate((h) => [titleOf(h), fname(titleOf(h))], html);
      expect(got).toEqual([title, name]);
    });
  }
});

test.describe('code boxes', () => {
  test('labels and buttons of each kind of block', async ({ page }) => {
    await openBotChat(page);
    const text = [
      `${FENCE}\nplain\n${FENCE}`,
      `${FENCE}objective-c\nx\n${FENCE}`,
      `${FENCE}python\n<!DOCTYPE html><p>hi</p>\n${FENCE}`,
      `${FENCE}html\n<p>x</p>\n${FENCE}`,
    ].join('\nבין\n');
    const boxes = async () => page.locator('#msgs .m').last().locator('.code').evaluateAll((els) =>
      els.map((e) => [...e.querySelector('.ch').children].map((c) => c.textContent)));
    await renderMessage(page, botMsg(text));
    expect(await boxes()).toEqual([
      ['קוד', 'העתק'],
      ['OBJECTIVE-C', 'העתק'],
      ['HTML', 'העתק', 'תצוגה', 'הורד HTML'],
      ['HTML', 'העתק', 'תצוגה', 'הורד HTML'],
    ]);
    await renderMessage(page, botMsg(text, { apk: true }));
    const withApk = await boxes();
    expect(withApk[0]).toEqual(['קוד', 'העתק']);
    expect(withApk[2]).toEqual(['HTML', 'העתק', 'תצוגה', 'הורד HTML', 'הורד APK']);
    expect(withApk[3]).toEqual(['HTML', 'העתק', 'תצוגה', 'הורד HTML', 'הורד APK']);
  });

  test('HTML without fences: text, one box, text; blank text not shown', async ({ page }) => {
    await openBotChat(page);
    await renderMessage(page, botMsg('\n\nהנה:\n\n<!doctype html><html><title>X</title></html>\n\nסוף\n'));
    const kids = await page.locator('#msgs .m').last().evaluate((b) =>
      [...b.children].map((c) => (c.className === 'md' ? c.textContent : c.className)));
    expect(kids).toEqual(['הנה:', 'code', 'סוף', 'mt', 'bmBtn']);
  });

  test('the box header buttons do not reach the rest of the page', async ({ page }) => {
    await openBotChat(page);
    await page.evaluate(() => $('menu').classList.add('on'));
    await renderMessage(page, botMsg(`${FENCE}html\n<title>A</title>\n${FENCE}`));
    await page.evaluate(() => { window.__docClicks = 0; document.addEventListener('click', () => window.__docClicks++); });
    await page.locator('#msgs .code button', { hasText: 'העתק' }).last().click();
    expect(await page.evaluate(() => window.__docClicks)).toBe(0);
    await expect(page.locator('#menu')).toHaveClass(/\bon\b/);
  });

  test('"הורד HTML" downloads the code under its title', async ({ page }) => {
    await openBotChat(page);
    const html = '<!DOCTYPE html><html><head><title>Snake: Game</title></head><body>🐍</body></html>';
    await renderMessage(page, botMsg(`${FENCE}html\n${html}\n${FENCE}`));
    await renderMessage(page, botMsg(`${FENCE}html\n<p>untitled</p>\n${FENCE}`));
    const dl1 = page.waitForEvent('download');
    await page.locator('#msgs .code button', { hasText: 'הורד HTML' }).first().click();
    const d1 = await dl1;
    expect(d1.suggestedFilename()).toBe('Snake-Game.html');
    const body = require('fs').readFileSync(await d1.path(), 'utf8');
    expect(body).toBe(html);
    const dl2 = page.waitForEvent('download');
    await page.locator('#msgs .code button', { hasText: 'הורד HTML' }).last().click();
    expect((await dl2).suggestedFilename()).toBe('אפליקציה.html');
    // The temporary link is gone once its address has been released.
    await expect.poll(() => page.evaluate(() => document.querySelectorAll('body > a[download]').length),
      { timeout: 8000 }).toBe(0);
  });

  test('"העתק" copies the code and relabels the button', async ({ page, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await openBotChat(page);
    await renderMessage(page, botMsg(`${FENCE}sh\necho "שלום" && ls\n${FENCE}`));
    const btn = page.locator('#msgs .m').last().locator('.ch button').first();
    await expect(btn).toHaveText('העתק');
    await btn.click();
    await expect(btn).toHaveText('הועתק');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('echo "שלום" && ls');
  });

  // Each bidirectional control shows as a marker with its code point, the code around it keeps
  // its order on screen, and both the copy button and the box's text give the exact code.
  test('bidirectional controls show as markers and copy exactly', async ({ page, context }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await openBotChat(page);
    const controls = ['\u202A', '\u202B', '\u202C', '\u202D', '\u202E', '\u2066', '\u2067',
      '\u2068', '\u2069', '\u200E', '\u200F', '\u061C'];
    const code = controls.map((c, i) => `x${i}=1${c}abc`).join('\n');
    await renderMessage(page, botMsg(`${FENCE}js\n${code}\n${FENCE}`));
    const box = page.locator('#msgs .m').last().locator('.code');
    const seen = await box.locator('pre').evaluate((pre) => ({
      text: pre.textContent,
      marks: [...pre.querySelectorAll('.bidi')].map((m) => getComputedStyle(m, '::before').content),
      // On screen "abc" after each control still reads left to right: a before c.
      ordered: [...pre.querySelectorAll('.bidi')].every((m) => {
        const t = m.nextSibling;
        const at = (i) => { const r = document.createRange(); r.setStart(t, i); r.setEnd(t, i + 1); return r.getBoundingClientRect().left; };
        return at(0) < at(2);
      }),
    }));
    expect(seen.text).toBe(code);
    expect(seen.marks).toEqual(controls.map((c) => `"U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}"`));
    expect(seen.ordered).toBe(true);
    await box.locator('.ch button', { hasText: 'העתק' }).click();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(code);
  });

  test('a refused copy leaves the button unchanged', async ({ page }) => {
    await openBotChat(page);
    await renderMessage(page, botMsg(`${FENCE}\nx\n${FENCE}`));
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));
    });
    const btn = page.locator('#msgs .code button', { hasText: 'העתק' }).last();
    await btn.click();
    await page.waitForTimeout(200);
    await expect(btn).toHaveText('העתק');
  });
});

test.describe('preview', () => {
  test('runs the page sandboxed, away from the app storage and document', async ({ page }) => {
    await openBotChat(page);
    await page.evaluate(() => localStorage.setItem('secret_probe', 'app-only'));
    const html = `<!DOCTYPE html><html><head><title>Probe: 1</title></head><body><pre id="out"></pre><script>
      const r = [];
      try { r.push('ls:' + localStorage.getItem('secret_probe')); } catch (e) { r.push('ls:blocked'); }
      try { r.push('parent:' + parent.document.title); } catch (e) { r.push('parent:blocked'); }
      try { r.push('cookie:' + document.cookie); } catch (e) { r.push('cookie:blocked'); }
      r.push('origin:' + self.origin);
      document.getElementById('out').textContent = r.join('|');
    </script></body></html>`;
    await renderMessage(page, botMsg(`${FENCE}html\n${html}\n${FENCE}`));
    await page.locator('#msgs .code button', { hasText: 'תצוגה' }).last().click();
    await expect(page.locator('#prevw')).toBeVisible();
    await expect(page.locator('#ptitle')).toHaveText('Probe: 1');
    expect(await page.locator('#pframe').getAttribute('sandbox'))
      .toBe('allow-scripts allow-forms allow-modals allow-popups');
    const frame = page.frameLocator('#pframe');
    await expect(frame.locator('#out')).toHaveText('ls:blocked|parent:blocked|cookie:blocked|origin:null');
    await page.locator('#pclose').click();
    await expect(page.locator('#prevw')).toBeHidden();
    expect(await page.locator('#pframe').getAttribute('src')).toBe('about:blank');
  });
});

test.describe('safety of answer text', () => {
  test('markup in answers and user text never runs in the app', async ({ page, pageErrors }) => {
    await openBotChat(page);
    await page.evaluate(() => { window.__pwned = 0; });
    const attacks = [
      '<img src=x onerror="window.__pwned++">',
      '<script>window.__pwned++</script>',
      '<a href="javascript:window.__pwned++">click</a> [x](javascript:window.__pwned++)',
      '<!DOCTYPE html><html><body onload="window.__pwned++"><svg onload="window.__pwned++"></svg></body></html>',
      `${FENCE}html\n<iframe srcdoc="<script>parent.__pwned++</script>"></iframe>\n${FENCE}`,
    ];
    for (const a of attacks) {
      await renderMessage(page, botMsg(a));
      await renderMessage(page, { r: 'user', text: a, t: Date.now(), att: { kind: 'text', name: '<img src=x onerror="window.__pwned++">', text: '' } });
    }
    await page.evaluate(() => errMsg('<img src=x onerror="window.__pwned++">'));
    await page.evaluate(() => note('<img src=x onerror="window.__pwned++">'));
    await page.waitForTimeout(300);
    expect(await page.evaluate(() => window.__pwned)).toBe(0);
    // No element came from the answers: only the page's own bubbles, boxes and buttons.
    const tags = await page.evaluate(() =>
      [...new Set([...document.querySelectorAll('#msgs *')].map((e) => e.tagName.toLowerCase()))].sort());
    expect(tags.filter((t) => !['div', 'p', 'span', 'b', 'button', 'pre', 'svg', 'use'].includes(t))).toEqual([]);
    await expect(page.locator('#msgs .m.u').first()).toContainText('<img src=x onerror=');
    expect(pageErrors).toEqual([]);
  });
});

test.describe('bubbles', () => {
  test('grouping by sender key, broken by error lines and notes', async ({ page }) => {
    await openBotChat(page);
    const now = Date.now();
    await page.evaluate((t) => {
      bubble({ r: 'user', text: 'a', t });
      bubble({ r: 'user', text: 'b', t });
      bubble({ r: 'bot', text: 'c', t });
      bubble({ r: 'bot', text: 'd', t });
      errMsg('שגיאה: 500');
      bubble({ r: 'bot', text: 'e', t });
      note('הערה');
      bubble({ r: 'bot', text: 'f', t });
      bubble({ r: 'user', text: 'g', t, att: null });
    }, now);
    const rows = await page.evaluate(() => [...document.querySelectorAll('#msgs > *')].map((e) =>
      [e.className.replace(' still', ''), e.dataset.k || '']));
    expect(rows).toEqual([
      ['enc', ''], ['chip dayLine', ''],
      ['m u first', 'user'], ['m u', 'user'],
      ['m b first', 'bot'], ['m b', 'bot'],
      ['m err', ''],
      ['m b first', 'bot'],
      ['chip', ''],
      ['m b first', 'bot'], ['m u first', 'user'],
    ]);
  });

  test('community bubbles: sender line, colour and avatar only at the start of a group', async ({ page }) => {
    await page.evaluate(() => openChat('community'));
    await page.evaluate(() => {
      const t = Date.now();
      bubble({ r: 'bot', who: 'claude', text: 'א', t });
      bubble({ r: 'bot', who: 'claude', text: 'ב', t });
      bubble({ r: 'bot', who: 'grok', text: 'ג', t });
      bubble({ r: 'user', text: 'ד', t, att: null });
    });
    const rows = await page.evaluate(() => [...document.querySelectorAll('#msgs > [data-k]')].map((e) => ({
      cls: e.className,
      k: e.dataset.k,
      sn: (e.querySelector('.sn') || {}).textContent || null,
      av: e.querySelector('img.av') ? getComputedStyle(e.querySelector('img.av')).visibility : null,
      src: e.querySelector('img.av') ? e.querySelector('img.av').getAttribute('src') : null,
    })));
    expect(rows).toEqual([
      { cls: 'grow f', k: 'claude', sn: 'קלוד', av: 'visible', src: 'claude.png' },
      { cls: 'grow', k: 'claude', sn: null, av: 'hidden', src: 'claude.png' },
      { cls: 'grow f', k: 'grok', sn: 'גרוק', av: 'visible', src: 'grok.png' },
      { cls: 'm u first', k: 'user', sn: null, av: null, src: null },
    ]);
  });

  test('attachments, time stamp and the double tick', async ({ page }) => {
    await openBotChat(page);
    const png = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
    await page.evaluate((data) => {
      const t = new Date(2024, 4, 6, 14, 5).getTime();
      bubble({ r: 'user', text: 'תמונה', t, att: { kind: 'image', mime: 'image/png', data, name: 'a.png' } });
      bubble({ r: 'user', text: '', t, att: { kind: 'image', mime: 'image/png', data, name: 'sticker.png', sticker: true } });
      bubble({ r: 'user', text: 'קובץ', t, att: { kind: 'text', text: 'abc', name: 'notes.txt' } });
      bubble({ r: 'bot', text: 'ok', t });
    }, png);
    const m = page.locator('#msgs .m');
    await expect(m.nth(0).locator('img.att')).toHaveAttribute('src', 'data:image/png;base64,' + png);
    await expect(m.nth(1).locator('img.att.sticker')).toHaveCount(1);
    await expect(m.nth(2).locator('.chip')).toHaveText('📎 notes.txt');
    await expect(m.nth(0).locator('.mt')).toHaveText('14:05');
    // A message drawn before it is stored has earned no tick yet.
    await expect(m.nth(0).locator('.mt use')).toHaveCount(0);
    await expect(m.nth(3).locator('.mt use')).toHaveCount(0);
    expect(await page.evaluate(() => time(new Date(2024, 0, 2, 9, 7).getTime()))).toBe('09:07');
  });

  test('one typing bubble at most; the community one carries the avatar', async ({ page }) => {
    await openBotChat(page);
    await page.evaluate(() => { typingOn(); typingOn(); });
    await expect(page.locator('#typingBubble')).toHaveCount(1);
    await expect(page.locator('#typingBubble.m.b.first .typing span')).toHaveCount(3);
    await page.evaluate(() => typingOff());
    await expect(page.locator('#typingBubble')).toHaveCount(0);
    await page.evaluate(() => { typingOff(); openChat('community'); typingOn('gemini'); });
    await expect(page.locator('#typingBubble.grow.f img.av')).toHaveAttribute('src', 'gemini.png');
    // The typing bubble ends a group: the next bot bubble starts a new one.
    await page.evaluate(() => { bubble({ r: 'bot', who: 'gemini', text: 'x', t: 0 }); });
    await expect(page.locator('#msgs > [data-k="gemini"]').last()).toHaveClass('grow f');
  });

  test('a note made behind a key card or on the home screen is dropped', async ({ page }) => {
    await page.evaluate(() => openChat('claude'));
    await expect(page.locator('#keyBox')).toBeVisible();
    await page.evaluate(() => note('behind the card'));
    await page.evaluate(async () => { await saveKey('claude', 'sk-x'); showChat(); });
    await expect(page.locator('#msgs')).not.toContainText('behind the card');
    await page.evaluate(() => { back(); note('on home'); openChat('claude'); });
    await expect(page.locator('#msgs')).not.toContainText('on home');
    await page.evaluate(() => note('shown'));
    await expect(page.locator('#msgs > .chip').last()).toHaveText('shown');
  });

  test('a huge unbroken word keeps its text and gets break opportunities', async ({ page }) => {
    await openBotChat(page);
    const r = await page.evaluate(() => {
      const word = 'א'.repeat(5500);
      const text = 'לפני ' + word + ' אחרי';
      const b = bubble({ r: 'bot', text, t: 0 });
      const u = bubble({ r: 'user', text: word, t: 0, att: null });
      return [b.firstChild.textContent === text, b.querySelectorAll('wbr').length,
        u.firstChild.textContent === word, u.querySelectorAll('wbr').length];
    });
    expect(r).toEqual([true, 5, true, 5]);
  });

  test('break opportunities fall every 1,000 characters of a run, counted from where it starts', async ({ page }) => {
    await openBotChat(page);
    // Each case: the text, then its pieces in order (a text node's length, or "wbr").
    const cases = [
      ['a'.repeat(999) + ' ' + 'b'.repeat(999), [1999]],
      ['a'.repeat(999) + ' ' + 'b'.repeat(1000), [2000, 'wbr', 0]],
      ['\t' + 'c'.repeat(2500) + '\n' + 'ד'.repeat(1001), [1001, 'wbr', 1000, 'wbr', 1501, 'wbr', 1]],
      ['\r\f' + 'e'.repeat(1000) + ' x', [1002, 'wbr', 2]],
    ];
    const pieces = await page.evaluate((texts) => texts.map((text) => {
      const u = bubble({ r: 'user', text, t: 0, att: null });
      return [...u.firstChild.childNodes].map((n) => (n.nodeType === 3 ? n.data.length : 'wbr'));
    }), cases.map((c) => c[0]));
    expect(pieces).toEqual(cases.map((c) => c[1]));
  });

  test('an error line keeps its line breaks', async ({ page }) => {
    await openBotChat(page);
    await page.evaluate(() => errMsg('שגיאה: x\nשורה שנייה'));
    const err = page.locator('#msgs .m.err');
    await expect(err).toHaveText('שגיאה: x\nשורה שנייה');
    expect(await err.evaluate((e) => e.getClientRects()[0].height > 30)).toBe(true);
  });
});
