// Searching the words of 10,000 stored messages in five chats (goal: at most 30 ms). Figures:
// the first search, which reads the index from the conversation database; a search once the
// index is read, for a word in one message and for a word in none (every message compared);
// the same after a new message, which reads its chat again; and typing in the home search until
// the found chat's row is drawn.
//   bash scripts/in-netns.sh node bench/page/search.bench.js
const { withApp, summary } = require('./chat-bench-lib');

const RUNS = 20;
const MESSAGES = 10000;
const CHATS = ['gemini', 'claude', 'gpt', 'grok', 'community'];

withApp(async (page) => {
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
  await page.waitForFunction((chats) => chats.every((c) => localStorage.getItem('h_' + c) === null), CHATS);
  console.log(`stored: ${MESSAGES} messages in ${CHATS.length} chats`);

  const timeSearch = (word) => page.evaluate(async (w) => {
    const t0 = performance.now();
    const hits = await searchMessages(w);
    return { ms: performance.now() - t0, hits: hits.length };
  }, word);

  const first = await timeSearch('זנגביל');
  console.log(`first search (reads the index): ${first.ms.toFixed(1)} ms, ${first.hits} chat found`);

  await page.evaluate(() => openChat('contact:1'));
  const found = [];
  const none = [];
  const afterWrite = [];
  for (let i = 0; i < RUNS; i++) {
    found.push((await timeSearch('זנגביל')).ms);
    none.push((await timeSearch('qwertyuiop')).ms);
    await page.evaluate(async (n) => {
      sendToContact('הודעה חדשה ' + n);
      await storedHistory('contact:1');
    }, i);
    afterWrite.push((await timeSearch('זנגביל')).ms);
  }
  summary('search, a word in one message', found, 30);
  summary('search, a word in no message', none, 30);
  summary('search after a write (its chat read again)', afterWrite, 30);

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
