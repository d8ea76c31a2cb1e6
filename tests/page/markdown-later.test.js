// Answers built as they come near the screen: a chat opened with a long history shows its end
// built at once and the rest as plain text until scrolled to, built then exactly as a fresh
// answer; a long answer comes in chunks cut only between blocks.
const { test, expect } = require('./harness');

const T0 = Date.UTC(2026, 2, 1, 9, 5);

test.beforeEach(async ({ page }) => {
  await page.evaluate(async () => {
    if ($('setup').open) $('setup').close();
    await saveKey('gpt', 'sk-later');
  });
});

// Scrolls the list step by step from the top to the end, waiting at each step until nothing on
// screen waits to be built. Bounded: at most `steps` screens.
async function scrollThrough(page, steps) {
  for (let i = 0; i < steps; i++) {
    await page.waitForFunction(() => ![...$('msgs').querySelectorAll('.wait')].some((e) => {
      const r = e.getBoundingClientRect();
      return r.bottom > 0 && r.top < innerHeight;
    }));
    const end = await page.evaluate(() => {
      const box = $('msgs');
      box.style.scrollBehavior = 'auto';
      box.scrollTop += box.clientHeight;
      return box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
    });
    if (end) return;
  }
}

test('an opened chat builds its end at once; earlier answers show their text until scrolled to, then the same as a fresh answer', async ({ page }) => {
  const answer = (i) => `## חלק ${i}\n\n**מודגש** עם $x^${i}$ ו-www.a.example\n\n| a | b |\n|--|--:|\n| ${i} | 2 |`;
  await page.evaluate(({ t0, texts }) => {
    const h = [];
    texts.forEach((text, i) => {
      h.push({ r: 'user', text: 'שאלה ' + i, t: t0, att: null });
      h.push({ r: 'bot', text, t: t0 });
    });
    localStorage.setItem('h_gpt', JSON.stringify(h));
  }, { t0: T0, texts: Array.from({ length: 150 }, (_, i) => answer(i)) });

  const atOpen = await page.evaluate(() => {
    openChat('gpt');
    // Before any frame: what the jump to the end shows is built, the oldest answer drawn is not.
    const bots = $('msgs').querySelectorAll('.m.b');
    const first = bots[0];
    const last = bots[bots.length - 1];
    return {
      lastBuilt: !!last.querySelector('.md h2') && !last.querySelector('.wait'),
      firstWaits: first.querySelector('.wait') ? first.querySelector('.wait').textContent : null,
      firstMd: first.querySelectorAll('.md').length,
    };
  });
  // The chat opens with its newest messages, so the oldest answer drawn is one of the later ones.
  const i = Number((/^## חלק (\d+)/.exec(atOpen.firstWaits || '') || [])[1]);
  expect(i).toBeLessThan(149);
  expect(atOpen).toEqual({ lastBuilt: true, firstWaits: answer(i), firstMd: 0 });

  // Found by its text and scrolled to again until built: the list is drawn again, at its end,
  // once the seeded history has moved into the store.
  const first = page.locator('#msgs .m.b').filter({ hasText: new RegExp(`חלק ${i}(?!\\d)`) });
  await expect(async () => {
    await first.evaluate((b) => { $('msgs').style.scrollBehavior = 'auto'; b.scrollIntoView(); });
    await expect(first.locator('.md h2')).toHaveText('חלק ' + i, { timeout: 2000 });
  }).toPass({ timeout: 20000 });
  await expect(first.locator('.wait')).toHaveCount(0);
  const same = await first.evaluate((built, text) => {
    const fresh = bubble({ r: 'bot', text, t: Date.UTC(2026, 2, 1, 9, 5) });
    return { built: built.innerHTML, fresh: fresh.innerHTML };
  }, answer(i));
  expect(same.built).toBe(same.fresh);
});

test('an opened chat builds its last screen at once and what lies just above it in the tasks after, the end staying in place', async ({ page }) => {
  await page.evaluate((t0) => {
    const h = [];
    for (let i = 0; i < 150; i++) {
      h.push({ r: 'user', text: 'שאלה ' + i, t: t0, att: null });
      h.push({ r: 'bot', text: `## חלק ${i}\n\n**מודגש** עם $x^${i}$\n\n| a | b |\n|--|--:|\n| ${i} | 2 |`, t: t0 });
    }
    localStorage.setItem('h_gpt', JSON.stringify(h));
  }, T0);
  const atOpen = await page.evaluate(() => {
    openChat('gpt');
    const box = $('msgs');
    const v = box.getBoundingClientRect();
    const bots = [...box.querySelectorAll('.m.b')];
    const shown = bots.filter((b) => b.getBoundingClientRect().top >= v.top);
    const above = bots.filter((b) => b.getBoundingClientRect().bottom <= v.top &&
      b.getBoundingClientRect().bottom > v.top - 600);
    above.forEach((b) => b.classList.add('above'));
    return { shownBuilt: shown.length > 0 && shown.every((b) => !b.querySelector('.wait')),
      aboveWait: above.length > 0 && above.every((b) => b.querySelector('.wait')) };
  });
  expect(atOpen).toEqual({ shownBuilt: true, aboveWait: true });
  await page.waitForFunction(() => ![...document.querySelectorAll('.above')].some((b) => b.querySelector('.wait')));
  const end = await page.evaluate(() => {
    const box = $('msgs');
    const a = box.lastElementChild.getBoundingClientRect();
    return Math.abs(a.bottom - box.getBoundingClientRect().bottom) < 30 &&
      box.scrollTop + box.clientHeight >= box.scrollHeight - 1;
  });
  expect(end).toBe(true);
});

test('a long answer and its row appear at once; a short answer pops in', async ({ page }) => {
  await page.evaluate(() => openChat('gpt'));
  const long = '## חלק\n\n' + 'פסקה של הסבר עם **הדגשה**.\n\n'.repeat(1200);
  const r = await page.evaluate((text) => {
    const anim = (el) => getComputedStyle(el).animationName;
    const own = bubble({ r: 'bot', text, t: 0 });
    const group = bubble({ r: 'bot', who: 'claude', text, t: 0 });
    const short = bubble({ r: 'bot', text: 'קצר', t: 0 });
    return [own.classList.contains('long'), anim(own), anim(group.parentElement), anim(group), anim(short)];
  }, long);
  expect(r).toEqual([true, 'none', 'none', 'none', 'popIn']);
});

test('a long answer comes in chunks cut between blocks: fences, formulas and lists stay whole', async ({ page, pageErrors }) => {
  const TILDES = '~~~';
  // About 1.3 KB a section: a heading, paragraphs, a fence and a formula holding blank lines
  // (a cut at a blank line inside them would break them), and a loose list.
  const section = (i) => [
    `## חלק ${i}`, '', 'פסקה של הסבר עם **הדגשה** ו-`code`. '.repeat(8), '',
    `${TILDES}py`, `def f_${i}():`, '', `    return ${i}`, TILDES, '',
    '$$', `x_${i} = 1`, '', '+ 2', '$$', '',
    '1. ראשון', '', '2. שני', '', '   המשך של השני', '',
  ].join('\n');
  const COUNT = 80;
  const text = Array.from({ length: COUNT }, (_, i) => section(i)).join('\n');
  await page.evaluate(() => openChat('gpt'));
  const made = await page.evaluate((t) => {
    const b = bubble({ r: 'bot', text: t, t: 0 });
    scrollToEnd();
    const chunks = b.querySelectorAll(':scope > .chunk');
    return { chunks: chunks.length, lastBuilt: !chunks[chunks.length - 1].classList.contains('wait'),
      firstWaits: chunks[0].classList.contains('wait') };
  }, text);
  expect(made.chunks).toBeGreaterThan(3);
  expect(made).toMatchObject({ lastBuilt: true, firstWaits: true });

  await page.evaluate(() => { $('msgs').style.scrollBehavior = 'auto'; $('msgs').scrollTop = 0; });
  await scrollThrough(page, 400);
  const built = await page.evaluate(() => {
    const b = [...$('msgs').querySelectorAll('.m.b')].pop();
    const all = (s) => [...b.querySelectorAll(s)];
    return {
      waiting: all('.wait').length,
      headings: all('.md h2').length,
      codes: all('.code pre').map((p) => p.textContent),
      formulas: all('.mathd').length,
      unparsed: all('.mathsrc').length,
      lists: all('.md ol').map((ol) => ol.children.length),
      markers: /~~~|\$\$/.test(b.innerText),
    };
  });
  expect(built.waiting).toBe(0);
  expect(built.headings).toBe(COUNT);
  expect(built.codes).toEqual(Array.from({ length: COUNT }, (_, i) => `def f_${i}():\n\n    return ${i}`));
  expect(built.formulas).toBe(COUNT);
  expect(built.unparsed).toBe(0);
  expect(built.lists).toEqual(Array(COUNT).fill(2));
  expect(built.markers).toBe(false);
  expect(pageErrors).toEqual([]);
});

test('one block too long to cut stays plain text', async ({ page }) => {
  await page.evaluate(() => openChat('gpt'));
  const r = await page.evaluate(() => {
    const text = '**' + 'מילה ארוכה '.repeat(7000) + '**';
    const b = bubble({ r: 'bot', text, t: 0 });
    return { plain: b.querySelectorAll('.plain').length, md: b.querySelectorAll('.md').length,
      same: b.querySelector('.plain').textContent === text };
  });
  expect(r).toEqual({ plain: 1, md: 0, same: true });
});
