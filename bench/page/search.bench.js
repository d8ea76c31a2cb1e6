// Searching the words of 10,000 stored messages in five chats (goal: at most 30 ms). Figures:
// the first search, which reads the index from the conversation database (the home search
// field does this as it takes focus, before the first word is typed); a search once the
// index is read, for a word in one message and for a word in none (every message compared);
// the same after a new message, which reads its chat again; and typing in the home search until
// the found chat's row is drawn.
//   bash scripts/in-netns.sh node bench/page/search.bench.js
const { withApp, summary } = require('./chat-bench-lib');

const RUNS = 20;
const MESSAGES = 10000;
const CHATS = ['gemini', 'claude', 'gpt', 'grok', 'community'];

withApp(async (page, cpuNow) => {
  await page.evaluate(async ({ count, chats }) => {
    const per = count / chats.length;
    for (const [c, chat] of chats.entries()) {
      const h = [];
      for (let i = 0; i < per; i++) {
        const t = Date.UTC(2026, 0, 1) + (c * per + i) * 60000;
        h.push(i % 2 === 0
          ? { r: 'user', text: `שאלה מספר ${i} בשיחה ${chat}: אֵיךְ מְחַשְּׁבִים את הסכום של רשימה?`, t, att: null }
          : { r: 'bot', text: `Answer ${i}: here is a **short** explanation of the Sum.\nשורה שנייה של התשובה ${i}, עם עוד כמה מילים.`, t });
      }
      if (chat === 'grok') h[per / 2].text = 'המילה הנדירה זַנְגְבִיל מופיעה כאן פעם אחת';
      localStorage.setItem('h_' + chat, JSON.stringify(h));
    }
    localStorage.setItem('contacts', JSON.stringify([{ id: '1', name: 'דנה', phone: '' }]));
  }, { count: MESSAGES, chats: CHATS });
  await page.reload();
  await page.evaluate(() => { if ($('setup').open) $('setup').close(); });
  // Start-up has moved the old keys and read every chat back (which marks each chat for the
  // index to read again) before anything is timed.
  await page.waitForFunction(({ chats, per }) => chats.every((c) =>
    localStorage.getItem('h_' + c) === null && Array.isArray(hist[c]) && hist[c].length === per),
  { chats: CHATS, per: MESSAGES / CHATS.length }, { timeout: 120000 });
  console.log(`stored: ${MESSAGES} messages in ${CHATS.length} chats`);

  const timeSearch = async (word, cpu) => {
    const c0 = await cpuNow();
    const r = await page.evaluate(async (w) => {
      const t0 = performance.now();
      const hits = await searchMessages(w);
      return { ms: performance.now() - t0, hits: hits.length };
    }, word);
    if (cpu) cpu.push((await cpuNow()) - c0);
    return r;
  };

  const firstCpu = [];
  const first = await timeSearch('זנגביל', firstCpu);
  console.log(`first search (reads the index): ${first.ms.toFixed(1)} ms, renderer cpu ` +
    `${firstCpu[0].toFixed(1)} ms, ${first.hits} chat found`);

  await page.evaluate(() => openChat('contact:1'));
  const found = [];
  const none = [];
  const afterWrite = [];
  const cpu = { found: [], none: [], afterWrite: [] };
  for (let i = 0; i < RUNS; i++) {
    found.push((await timeSearch('זנגביל', cpu.found)).ms);
    none.push((await timeSearch('qwertyuiop', cpu.none)).ms);
    await page.evaluate(async (n) => {
      sendToContact('הודעה חדשה ' + n);
      await storedHistory('contact:1');
    }, i);
    afterWrite.push((await timeSearch('זנגביל', cpu.afterWrite)).ms);
  }
  summary('search, a word in one message', found, 30, cpu.found);
  summary('search, a word in no message', none, 30, cpu.none);
  summary('search after a write (its chat read again)', afterWrite, 30, cpu.afterWrite);

  const typed = [];
  for (let i = 0; i < RUNS; i++) {
    await page.fill('#q', '');
    typed.push(await page.evaluate(() => new Promise((resolve) => {
      const q = document.getElementById('q');
      const t0 = performance.now();
      const seen = new MutationObserver(() => {
        if (!document.querySelector('#list .row[data-chat="grok"]')) return;
        seen.disconnect();
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0), 0));
      });
      seen.observe(document.getElementById('list'), { childList: true, subtree: true });
      q.value = 'זנגביל';
      q.dispatchEvent(new Event('input', { bubbles: true }));
    })));
  }
  summary('typing in home until the found row is painted', typed);
}).catch((e) => { console.error(e); process.exit(1); });
