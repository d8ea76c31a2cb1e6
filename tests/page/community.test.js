// Community group chat: runs against faked services (rounds, SKIP, cleaning, failures, stop,
// supersede, the 12-post cap, transcripts and prompts) and the community key card.
const { test, expect } = require('./harness');
const { fakeService, ANSWER, dismissSetup } = require('./gateway-fakes');

const NAMES = { gemini: 'גימיני', claude: 'קלוד', gpt: 'GPT', grok: 'גרוק' };

test.beforeEach(async ({ page }) => {
  await dismissSetup(page);
});

// ----------------------------------------------------------------------------------------------
// Helpers
// ----------------------------------------------------------------------------------------------

function deferred() {
  let resolve;
  const promise = new Promise((r) => { resolve = r; });
  return { promise, resolve };
}

async function setKeys(page, bots) {
  await page.evaluate(async (bs) => { for (const b of bs) await saveKey(b, 'sk-test-' + b); }, bots);
}

// Fakes each bot's service with `reply(bot, question, n)` → answer text, or { status, json } for
// a failure, or a promise of either. Returns the list of { bot, question, json } in asking order.
async function fakeBots(page, bots, reply) {
  const asked = [];
  for (const bot of bots) {
    await fakeService(page, bot, async (call) => {
      const question = questionOf(bot, call.json);
      asked.push({ bot, question, json: call.json });
      const a = await reply(bot, question, asked.filter((x) => x.bot === bot).length);
      return typeof a === 'string' ? ANSWER[bot](a) : a;
    });
  }
  return asked;
}

function questionOf(bot, json) {
  if (bot === 'gemini') return json.contents[0].parts[0].text;
  if (bot === 'claude') return json.messages[0].content;
  return json.messages[json.messages.length - 1].content;
}

// Opens the community past its key card (comm_skip set), or as a first opening with `card`.
async function openCommunity(page, card = false) {
  await page.evaluate((c) => { if (!c) store.set('comm_skip', true); openChat('community'); }, card);
}

async function say(page, text) {
  await page.locator('#inp').fill(text);
  await page.locator('#send').click();
}

const { stored } = require('./support/stored');
const posts = async (page) => ((await stored(page, 'h_community')) || []).filter((m) => m.r === 'bot');
const errors = (page) => page.locator('#msgs .m.err').allTextContents();

async function runEnded(page, parts, timeout = 10_000) {
  await expect(page.locator('#csub')).toHaveText(parts, { timeout });
  await expect.poll(() => page.evaluate(() => running)).toBe(false);
  await expect(page.locator('#sIc use')).toHaveAttribute('href', '#i-mic');
}

// ----------------------------------------------------------------------------------------------
// Runs
// ----------------------------------------------------------------------------------------------

test.describe('a run', () => {
  test('one keyed bot answers, then passes with SKIP: two requests, one post', async ({ page, pageErrors }) => {
    await setKeys(page, ['gpt']);
    const asked = await fakeBots(page, ['gpt'], (_, q, n) => (n === 1 ? 'שלום לך' : 'SKIP'));
    await openCommunity(page);
    await expect(page.locator('#csub')).toHaveText('GPT, אתה');
    await say(page, 'היי');
    await runEnded(page, 'GPT, אתה');
    expect(asked.length).toBe(2);
    expect((await posts(page)).map((m) => [m.who, m.text])).toEqual([['gpt', 'שלום לך']]);
    await expect(page.locator('#msgs .grow .sn')).toHaveText('GPT');
    await expect(page.locator('#typingBubble')).toHaveCount(0);
    expect(pageErrors).toEqual([]);
  });

  // An empty answer reaches the run as the gateway's "(אין תשובה)" and is posted as such.
  for (const [answer, postsIt] of [['SKIP.', false], ['skip', false], ['  Skip', false], ['Skipping ahead: כן', true], ['', true], ['קלוד:', true], ['GPT:', false], ['**GPT** -   ', false]]) {
    test(`the answer ${JSON.stringify(answer)} ${postsIt ? 'is posted' : 'posts nothing'}`, async ({ page, pageErrors }) => {
      await setKeys(page, ['gpt']);
      const asked = await fakeBots(page, ['gpt'], (_, q, n) => (n === 1 ? answer : 'SKIP'));
      await openCommunity(page);
      await say(page, 'שאלה');
      await runEnded(page, 'GPT, אתה');
      // A silent first round ends the run at once.
      expect(asked.length).toBe(postsIt ? 2 : 1);
      expect((await posts(page)).length).toBe(postsIt ? 1 : 0);
      expect(pageErrors).toEqual([]);
    });
  }

  test('a bot\'s own-name prefix is removed; another bot\'s name stays', async ({ page }) => {
    await setKeys(page, ['claude', 'gpt']);
    await fakeBots(page, ['claude', 'gpt'], (_, q, n) => (n === 1 ? '**קלוד**: נכון מאוד' : 'SKIP'));
    await openCommunity(page);
    await say(page, 'שאלה');
    await runEnded(page, 'קלוד, GPT, אתה');
    const byBot = Object.fromEntries((await posts(page)).map((m) => [m.who, m.text]));
    expect(byBot).toEqual({ claude: 'נכון מאוד', gpt: '**קלוד**: נכון מאוד' });
  });

  test('a failing bot is reported once and sits out the run; the next run asks it again', async ({ page }) => {
    await setKeys(page, ['gemini', 'gpt']);
    const asked = await fakeBots(page, ['gemini', 'gpt'], (bot, q, n) => {
      if (bot === 'gemini') return { status: 403, json: { error: { message: 'API key not valid. ' + 'x'.repeat(300) } } };
      return n % 2 === 1 ? 'תשובה ' + n : 'SKIP';
    });
    await openCommunity(page);
    await say(page, 'ראשונה');
    await runEnded(page, 'גימיני, GPT, אתה');
    expect(asked.filter((a) => a.bot === 'gemini').length).toBe(1);
    const errs = await errors(page);
    expect(errs.length).toBe(1);
    expect(errs[0]).toBe('גימיני: ' + ('API key not valid. ' + 'x'.repeat(300)).slice(0, 160));
    await say(page, 'שנייה');
    await runEnded(page, 'גימיני, GPT, אתה');
    expect(asked.filter((a) => a.bot === 'gemini').length).toBe(2);
    expect((await errors(page)).length).toBe(2);
  });

  test('later bots in a round see the earlier answers; the prompts are sent as written', async ({ page }) => {
    await setKeys(page, ['claude', 'grok']);
    const asked = await fakeBots(page, ['claude', 'grok'], (bot, q, n) => (n === 1 ? 'דעה של ' + bot : 'SKIP'));
    await openCommunity(page);
    await say(page, 'מה דעתכם?');
    await runEnded(page, 'קלוד, גרוק, אתה');
    expect(asked.length).toBe(4);
    const [first, second] = asked;
    const firstName = NAMES[first.bot];
    expect(first.question).toBe('השיחה עד כה:\nהמשתמש: מה דעתכם?\n\nתורך, ' + firstName +
      '. ענה למה שהמשתמש כתב לאחרונה. אם בוטים אחרים כבר ענו, הוסף, תקן או חלוק עליהם בקצרה.');
    expect(second.question).toContain('המשתמש: מה דעתכם?\n' + firstName + ': דעה של ' + first.bot + '\n\n');
    expect(asked[3].question).toMatch(/הגב לבוטים האחרים רק אם יש לך משהו חשוב להוסיף, לתקן או להתווכח עליו\. אם אין, כתוב בדיוק: SKIP$/);
    const claude = asked.find((a) => a.bot === 'claude').json;
    expect(claude.max_tokens).toBe(700);
    expect(claude.system).toBe('אתה קלוד, אחד מארבעה בוטי AI (גימיני, קלוד, GPT, גרוק) בקבוצת צ\'אט בסגנון Vezizov בשם "הקהילה", יחד עם משתמש אנושי אחד. כולם רואים את כל ההודעות. כתוב בעברית, בטון שיחתי וקצר (1 עד 4 משפטים), בלי כותרות ובלי רשימות ארוכות. אפשר לענות למשתמש, לעזור לבוטים האחרים, להשלים או לתקן אותם, ולהתווכח איתם בנימוס ובעניין כשאתה חושב שהם טועים. אל תחזור על מה שכבר נאמר ואל תפתח בשמך. כתוב רק את ההודעה שלך.');
    expect(claude.messages.length).toBe(1);
  });

  test('the transcript holds the last 30 messages; a message without text gives an empty line', async ({ page, pageErrors }) => {
    await setKeys(page, ['gpt']);
    const old = [];
    for (let i = 0; i < 40; i++) old.push({ r: i % 2 ? 'bot' : 'user', who: i % 2 ? 'grok' : undefined, text: 'm' + i, t: 1 });
    old.push({ r: 'user', t: 1 });
    await page.evaluate((h) => localStorage.setItem('h_community', JSON.stringify(h)), old);
    const asked = await fakeBots(page, ['gpt'], () => 'SKIP');
    await openCommunity(page);
    await say(page, 'אחרונה');
    await runEnded(page, 'GPT, אתה');
    const lines = asked[0].question.split('\n\n')[0].split('\n').slice(1);
    expect(lines.length).toBe(30);
    expect(lines.slice(0, 2)).toEqual(['המשתמש: m12', 'גרוק: m13']);
    expect(lines.slice(-2)).toEqual(['המשתמש: ', 'המשתמש: אחרונה']);
    expect(pageErrors).toEqual([]);
  });

  test('the stop click ends the run at once and drops the pending answer', async ({ page }) => {
    await setKeys(page, ['gpt']);
    const hold = deferred();
    const asked = await fakeBots(page, ['gpt'], async () => { await hold.promise; return 'מאוחר'; });
    await openCommunity(page);
    await say(page, 'שאלה');
    await expect(page.locator('#csub')).toHaveText('GPT מקליד/ה...');
    await expect(page.locator('#csub')).toHaveClass('ty');
    await expect(page.locator('#sIc use')).toHaveAttribute('href', '#i-stop');
    await page.locator('#send').click();
    await runEnded(page, 'GPT, אתה');
    hold.resolve();
    await expect(page.locator('#typingBubble')).toHaveCount(0);
    await page.waitForTimeout(300);
    expect(asked.length).toBe(1);
    expect(await posts(page)).toEqual([]);
  });

  test('a new message supersedes the run: the old answer is dropped, the new run starts at round 0', async ({ page }) => {
    await setKeys(page, ['gpt']);
    const hold = deferred();
    const asked = await fakeBots(page, ['gpt'], async (_, q, n) => {
      if (n === 1) { await hold.promise; return 'ישנה'; }
      return n === 2 ? 'חדשה' : 'SKIP';
    });
    await openCommunity(page);
    await say(page, 'ראשונה');
    await expect.poll(() => asked.length).toBe(1);
    await say(page, 'שנייה');
    // The new run may already have gone on to its next round by the time the poll looks.
    await expect.poll(() => asked.length).toBeGreaterThanOrEqual(2);
    expect(asked[1].question).toContain('תורך, GPT. ענה למה שהמשתמש כתב לאחרונה.');
    hold.resolve();
    await runEnded(page, 'GPT, אתה');
    expect((await posts(page)).map((m) => m.text)).toEqual(['חדשה']);
  });

  test('four talkative bots post 12 messages in three rounds, then the run ends', async ({ page }) => {
    const bots = ['gemini', 'claude', 'gpt', 'grok'];
    await setKeys(page, bots);
    const asked = await fakeBots(page, bots, (bot, q, n) => bot + ' ' + n);
    await openCommunity(page);
    await say(page, 'דברו');
    await runEnded(page, 'גימיני, קלוד, GPT, גרוק, אתה');
    expect(asked.length).toBe(12);
    expect((await posts(page)).length).toBe(12);
    // Every round asks each bot once, in some order.
    for (let r = 0; r < 3; r++) expect(asked.slice(r * 4, r * 4 + 4).map((a) => a.bot).sort()).toEqual([...bots].sort());
  });

  test('a huge answer is posted whole; no keys at all gives the error line and keeps the message', async ({ page, pageErrors }) => {
    await openCommunity(page);
    await say(page, 'יש כאן מישהו?');
    await expect(page.locator('#msgs .m.err')).toHaveText('אין מפתחות API. פתח ⋮ ← מפתחות API.');
    expect((await stored(page, 'h_community')).map((m) => m.text)).toEqual(['יש כאן מישהו?']);
    await setKeys(page, ['grok']);
    const huge = 'א'.repeat(200000);
    await fakeBots(page, ['grok'], (_, q, n) => (n === 1 ? huge : 'SKIP'));
    await say(page, 'ועכשיו?');
    await runEnded(page, 'גרוק, אתה', 60_000);
    expect((await posts(page))[0].text.length).toBe(200000);
    expect(pageErrors).toEqual([]);
  });
});

// ----------------------------------------------------------------------------------------------
// The key card
// ----------------------------------------------------------------------------------------------

test.describe('the community key card', () => {
  test('with one key missing it lists that bot, names the others, and skipping shows the chat', async ({ page }) => {
    await setKeys(page, ['gemini', 'claude', 'gpt']);
    await openCommunity(page, true);
    const card = page.locator('#keyBox');
    await expect(card).toBeVisible();
    await expect(page.locator('#comp')).toBeHidden();
    await expect(card.locator('h3')).toHaveText('הקהילה');
    await expect(card.locator('p')).toHaveText('כאן כל ה-AI מדברים יחד: עונים לך, עוזרים ומתווכחים זה עם זה, גם בלי שביקשת מכל אחד בנפרד. מפתחות ששמרת כבר בשיחות הפרטיות נטענים אוטומטית (גימיני, קלוד, GPT). הדבק מפתח לכל מי שחסר.');
    await expect(card.locator('input')).toHaveCount(1);
    await expect(card.locator('#ck_grok')).toHaveAttribute('type', 'password');
    await expect(card.locator('#ck_grok')).toHaveAttribute('placeholder', 'הדבק כאן');
    await expect(card.locator('.ckLine a')).toHaveText('קבל מפתח');
    await expect(card.locator('.ckLine a')).toHaveAttribute('rel', /noopener/);
    await expect(page.locator('#cSave')).toHaveText('שמור והתחל');
    await page.locator('#cSkip').click();
    await expect(page.locator('#msgs')).toBeVisible();
    await expect(page.locator('#comp')).toBeVisible();
    await expect(page.locator('#csub')).toHaveText('גימיני, קלוד, GPT, אתה');
    expect(await stored(page, 'comm_skip')).toBe(true);
    await openCommunity(page, true);
    await expect(page.locator('#keyBox')).toBeHidden();
  });

  test('with all four keys the card never shows; from the menu it lists all four, prefilled', async ({ page }) => {
    await setKeys(page, ['gemini', 'claude', 'gpt', 'grok']);
    await openCommunity(page, true);
    await expect(page.locator('#msgs')).toBeVisible();
    await expect(page.locator('#keyBox')).toBeHidden();
    await page.locator('#dots').click();
    await page.locator('#mKey').click();
    await expect(page.locator('#keyBox input')).toHaveCount(4);
    await expect(page.locator('#ck_gpt')).toHaveValue('sk-test-gpt');
    await expect(page.locator('#cSkip')).toHaveCount(0);
    await expect(page.locator('#keyBox p')).toHaveText(/אוטומטית\. הדבק מפתח לכל מי שחסר\.$/);
    // Emptied fields are stored as no key.
    await page.locator('#ck_gpt').fill('');
    await page.locator('#ck_grok').fill('');
    await page.locator('#cSave').click();
    await expect(page.locator('#msgs')).toBeVisible();
    expect(await page.evaluate(() => KEYS.map((k) => hasKey(k)))).toEqual([true, true, false, false]);
    expect(await stored(page, 'k_gpt')).toBe('');
    await expect(page.locator('#csub')).toHaveText('גימיני, קלוד, אתה');
  });

  test('saving with no key at all stays on the card with its error; a pasted key is sealed', async ({ page }) => {
    await openCommunity(page, true);
    await expect(page.locator('#keyBox input')).toHaveCount(4);
    await expect(page.locator('#cSkip')).toHaveCount(0);
    await page.locator('#cSave').click();
    await expect(page.locator('#cErr')).toHaveText('יש להדביק לפחות מפתח אחד.');
    await expect(page.locator('#keyBox')).toBeVisible();
    await page.locator('#ck_claude').fill('  sk-ant-1  ');
    await page.locator('#cSave').click();
    await expect(page.locator('#msgs')).toBeVisible();
    expect(await page.evaluate(() => loadKey('claude'))).toBe('sk-ant-1');
    expect(await stored(page, 'k_claude')).toMatch(/^aesgcm1:/);
    await expect(page.locator('#csub')).toHaveText('קלוד, אתה');
  });
});

// ----------------------------------------------------------------------------------------------
// Helpers of the run
// ----------------------------------------------------------------------------------------------

test('shuffle keeps the elements, leaves its input alone and reaches every order', async ({ page }) => {
  const r = await page.evaluate(() => {
    const input = ['a', 'b', 'c'];
    const seen = new Set();
    let same = true;
    for (let i = 0; i < 600; i++) {
      const s = shuffle(input);
      if ([...s].sort().join() !== 'a,b,c') same = false;
      seen.add(s.join(''));
    }
    return { input: input.join(''), orders: seen.size, same };
  });
  expect(r).toEqual({ input: 'abc', orders: 6, same: true });
});
