// The phone-command interpreter over 10,000 utterances (goal: at most 20 µs each), and a call
// turn from the end of the user's speech (the recognised text handed to onVoiceResult) to the
// first audio sample played, with an instant fake Gemini (goal: at most 50 ms).
//   bash scripts/in-netns.sh node bench/page/voice.bench.js
const { withApp, summary } = require('./chat-bench-lib');
const { installFakeSpeech } = require('../../tests/page/support/fake-speech');

const UTTERANCES = 10000;
const PASSES = 9;
const TURNS = 20;

const SAMPLES = [
  'ווליום 40 אחוז', 'בהירות 05', 'טיימר ל־5 דקות', 'היי גימיני פתח את המצלמה', 'פקודת טלפון: חזור?',
  'פתח הגדרות בלוטות', 'התקשר ל־0501234567', 'הסר אפליקציה יוטיוב', 'לחץ על חיפוש', 'סיים את השיחה',
  'מה מזג האוויר היום בתל אביב?', 'ספר לי בדיחה על מתכנתים', 'פתח גימייל', 'הגבר ווליום',
  'תכתוב לי שיר קצר על הים והשמש בשקיעה', 'גימיני בוט, הקלד שלום לכולם',
];

const PCM = Buffer.alloc(4800).toString('base64');
const SPEECH_ANSWER = { candidates: [{ content: { parts: [{ inlineData: { data: PCM } }] } }] };
const CHAT_ANSWER = { candidates: [{ content: { parts: [{ text: 'בסדר גמור, תודה.' }] } }] };

// One call per turn: the recognised text is handed over and the time to the first sample kept.
async function turnTimes(page) {
  const turns = [];
  for (let i = 0; i < TURNS; i++) {
    turns.push(await page.evaluate(() => new Promise((resolve) => {
      openCall();
      window.__speech.firstSampleAt = 0;
      const t0 = performance.now();
      onVoiceResult('מה שלומך היום?');
      const poll = setInterval(() => {
        if (!window.__speech.firstSampleAt) return;
        clearInterval(poll);
        const ms = window.__speech.firstSampleAt - t0;
        closeCall();
        resolve(ms);
      }, 1);
    })));
  }
  return turns;
}

withApp(async (page) => {
  const perUtterance = await page.evaluate(([samples, count, passes]) => {
    const texts = Array.from({ length: count }, (_, i) => samples[i % samples.length] + (i % 7 ? '' : ' ' + i));
    const out = [];
    let found = 0;
    for (let p = 0; p < passes; p++) {
      const t0 = performance.now();
      for (const t of texts) if (parsePhoneCommand(t)) found++;
      out.push(((performance.now() - t0) * 1000) / texts.length);
    }
    return { out, found: found / passes };
  }, [SAMPLES, UTTERANCES, PASSES]);
  console.log(`interpreter: ${UTTERANCES} utterances, ${perUtterance.found} commands`);
  summary('parsePhoneCommand per utterance (µs, not ms)', perUtterance.out, 20);

  const base = await page.evaluate(() => SETTINGS.geminiApi);
  await page.route(`${base}/**`, (route) => route.fulfill({
    status: 200,
    headers: { 'access-control-allow-origin': '*', 'access-control-allow-headers': '*', 'content-type': 'application/json' },
    body: JSON.stringify(route.request().url().includes('tts') ? SPEECH_ANSWER : CHAT_ANSWER),
  }));
  await page.addInitScript(installFakeSpeech, { voices: false });
  await page.reload();
  await page.evaluate(async () => {
    if ($('setup').open) $('setup').close();
    await saveKey('gemini', 'bench-key');
    openChat('gemini');
  });
  summary('speech end to first sample, intercepted requests', await turnTimes(page), 50);
  // The same turn with the service answering inside the page, without the test driver's round
  // trip per request: what the page itself adds.
  await page.evaluate(([base, speech, chat]) => {
    const real = window.fetch;
    window.fetch = (url, init) => (String(url).startsWith(base)
      ? Promise.resolve(new Response(JSON.stringify(String(url).includes('tts') ? speech : chat),
        { status: 200, headers: { 'content-type': 'application/json' } }))
      : real(url, init));
  }, [base, SPEECH_ANSWER, CHAT_ANSWER]);
  summary('speech end to first sample, instant service', await turnTimes(page), 50);
}).catch((e) => { console.error(e); process.exit(1); });
