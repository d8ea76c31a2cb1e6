// Date lines in the message list, on the page's own clock: "היום", "אתמול", the weekday within the
// last week, else the date, between messages of different days; each message with its own time.
const { test, expect, seed } = require('./harness');

test.use({ timezoneId: 'Asia/Jerusalem' });

// Wednesday 16 December 2026, two minutes before midnight in Jerusalem.
const NOW = new Date('2026-12-16T23:58:00+02:00').getTime();
const at = (iso) => new Date(iso + '+02:00').getTime();

const HISTORY = [
  { r: 'user', text: 'לפני עשרה ימים', t: at('2026-12-06T10:00:00') },
  { r: 'bot', text: 'באותו יום', t: at('2026-12-06T11:30:00') },
  { r: 'user', text: 'לפני שבוע', t: at('2026-12-09T08:15:00') },
  { r: 'user', text: 'לפני שישה ימים', t: at('2026-12-10T21:00:00') },
  { r: 'bot', text: 'אתמול בלילה', t: at('2026-12-15T23:59:00') },
  { r: 'user', text: 'אחרי חצות', t: at('2026-12-16T00:01:00') },
  { r: 'bot', text: 'ערב', t: at('2026-12-16T20:40:00') },
];

// The list as [kind, text]: a date line's label, or a message's own time.
const listed = (page) => page.locator('#msgs > .dayLine, #msgs .m:not(.err)').evaluateAll((els) =>
  els.map((e) => (e.classList.contains('dayLine') ? ['day', e.textContent] : ['at', e.querySelector('.mt').textContent])));

// The page's clock stands at NOW and moves only when a test runs it on. The chat is read from the
// conversation database as it opens, so its messages show a moment later.
async function openHistory(page) {
  await seed(page, { h_gpt: JSON.stringify(HISTORY), k_gpt: JSON.stringify('x') });
  await page.clock.install({ time: NOW - 1000 });
  await page.clock.pauseAt(NOW);
  await page.evaluate(() => openChat('gpt'));
  await expect(page.locator('#msgs .m')).toHaveCount(HISTORY.length);
}

test('a line before each day: the date, the weekday within the week, yesterday and today', async ({ page, pageErrors }) => {
  await openHistory(page);
  expect(await listed(page)).toEqual([
    ['day', '6 בדצמבר 2026'], ['at', '10:00'], ['at', '11:30'],
    ['day', '9 בדצמבר 2026'], ['at', '08:15'],
    ['day', 'יום חמישי'], ['at', '21:00'],
    ['day', 'אתמול'], ['at', '23:59'],
    ['day', 'היום'], ['at', '00:01'], ['at', '20:40'],
  ]);
  // The banner leads the list; an empty chat shows no date line.
  await expect(page.locator('#msgs > *').first()).toHaveClass('enc still');
  await page.evaluate(() => { store.set('k_claude', 'y'); openChat('claude'); });
  await expect(page.locator('#msgs .enc')).toBeVisible();
  await expect(page.locator('#msgs .dayLine')).toHaveCount(0);
  expect(pageErrors).toEqual([]);
});

test('a message after midnight starts "היום" and the earlier lines move back a day', async ({ page }) => {
  await openHistory(page);
  await page.clock.runFor(3 * 60 * 1000);
  await page.evaluate(() => bubble({ r: 'user', text: 'יום חדש', t: Date.now() }));
  const days = (await listed(page)).filter(([kind]) => kind === 'day').map(([, text]) => text);
  expect(days).toEqual(['6 בדצמבר 2026', '9 בדצמבר 2026', '10 בדצמבר 2026', 'יום שלישי', 'אתמול', 'היום']);
  expect((await listed(page)).at(-1)).toEqual(['at', '00:01']);
  // Another message of the same day adds no line.
  await page.evaluate(() => bubble({ r: 'bot', text: 'עוד', t: Date.now() }));
  await expect(page.locator('#msgs > .dayLine')).toHaveCount(6);
});

test('a reopened chat names the days from the clock of now', async ({ page }) => {
  await openHistory(page);
  // A week later everything is older than the week but the last two days.
  await page.clock.runFor(6 * 24 * 3600 * 1000);
  await page.evaluate(() => openChat('gpt'));
  const days = (await listed(page)).filter(([kind]) => kind === 'day').map(([, text]) => text);
  expect(days).toEqual(['6 בדצמבר 2026', '9 בדצמבר 2026', '10 בדצמבר 2026', '15 בדצמבר 2026', 'יום רביעי']);
});
