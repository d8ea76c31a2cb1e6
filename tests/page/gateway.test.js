// The gateway to the four AI services: the exact request of each service, answer extraction,
// gateway errors, the thinking and reasoning ladders, the Gemini fallback and model repair, and
// service answers that are broken, huge, empty or slow. The services are faked at the network.
const { test, expect } = require('./harness');
const { fakeService, always, inTurn, ANSWER, callAsk, dismissSetup } = require('./gateway-fakes');
const { stored } = require('./support/stored');

const KEY = 'Test+Key/=&1';
const IMAGE = { kind: 'image', mime: 'image/png', data: 'iVBORw0KGgo=', name: 'a.png' };
const TEXT_FILE = { kind: 'text', name: 'notes.txt', text: 'שורה 1\nשורה 2' };
const WITH_FILE = 'סכם\n\n[תוכן קובץ מצורף notes.txt]:\nשורה 1\nשורה 2';

const CONVERSATION = [
  { r: 'user', text: 'שלום', t: 1, att: null },
  { r: 'bot', text: 'היי', t: 2, apk: false },
  { r: 'user', text: 'מה נשמע?', t: 3, att: null },
];

// Shows the empty chat screen so that notes are drawn there; window.seenNotes reads their texts.
async function spyNotes(page) {
  await page.evaluate(() => {
    show('chat');
    $('msgs').replaceChildren();
    Object.defineProperty(window, 'seenNotes', {
      get: () => Array.from(document.querySelectorAll('#msgs > .chip'), (c) => c.textContent),
      configurable: true,
    });
  });
}

async function modePrompt(page, opts) {
  return page.evaluate((o) => systemPrompt(o), opts);
}

async function bases(page) {
  return page.evaluate(() => ({
    gemini: SETTINGS.geminiApi,
    claude: SETTINGS.anthropicApi,
    gpt: SETTINGS.openaiApi,
    grok: SETTINGS.xaiApi,
  }));
}

test.describe('the request of each service', () => {
  // Each case: the history and options sent, and per service the body expected, field order
  // included (the body text is compared with the JSON text of the expectation).
  const CASES = [
    {
      name: 'a conversation without system prompt',
      history: CONVERSATION,
      opts: {},
      gemini: () => ({
        contents: [
          { role: 'user', parts: [{ text: 'שלום' }] },
          { role: 'model', parts: [{ text: 'היי' }] },
          { role: 'user', parts: [{ text: 'מה נשמע?' }] },
        ],
      }),
      claude: (m) => ({
        model: m,
        max_tokens: 2048,
        messages: [
          { role: 'user', content: 'שלום' },
          { role: 'assistant', content: 'היי' },
          { role: 'user', content: 'מה נשמע?' },
        ],
      }),
      chat: (m) => ({
        model: m,
        messages: [
          { role: 'user', content: 'שלום' },
          { role: 'assistant', content: 'היי' },
          { role: 'user', content: 'מה נשמע?' },
        ],
      }),
    },
    {
      name: 'an image with empty text',
      history: [{ r: 'user', text: '', t: 1, att: IMAGE }],
      opts: {},
      gemini: () => ({
        contents: [{ role: 'user', parts: [{ inlineData: { mimeType: 'image/png', data: IMAGE.data } }, { text: '' }] }],
      }),
      claude: (m) => ({
        model: m,
        max_tokens: 2048,
        messages: [{
          role: 'user',
          content: [
            { type: 'text', text: ' ' },
            { type: 'image', source: { type: 'base64', media_type: 'image/png', data: IMAGE.data } },
          ],
        }],
      }),
      chat: (m) => ({
        model: m,
        messages: [{
          role: 'user',
          content: [
            { type: 'text', text: ' ' },
            { type: 'image_url', image_url: { url: 'data:image/png;base64,' + IMAGE.data } },
          ],
        }],
      }),
    },
    {
      name: 'a text file',
      history: [{ r: 'user', text: 'סכם', t: 1, att: TEXT_FILE }],
      opts: {},
      gemini: () => ({ contents: [{ role: 'user', parts: [{ text: WITH_FILE }] }] }),
      claude: (m) => ({ model: m, max_tokens: 2048, messages: [{ role: 'user', content: WITH_FILE }] }),
      chat: (m) => ({ model: m, messages: [{ role: 'user', content: WITH_FILE }] }),
    },
    {
      name: 'a system prompt and an answer cap',
      history: [{ r: 'user', text: 'שאלה', t: 1 }],
      opts: { system: 'הנחיה', max: 700 },
      gemini: () => ({
        contents: [{ role: 'user', parts: [{ text: 'שאלה' }] }],
        systemInstruction: { parts: [{ text: 'הנחיה' }] },
      }),
      claude: (m) => ({ model: m, max_tokens: 700, messages: [{ role: 'user', content: 'שאלה' }], system: 'הנחיה' }),
      chat: (m) => ({
        model: m,
        messages: [{ role: 'system', content: 'הנחיה' }, { role: 'user', content: 'שאלה' }],
      }),
    },
    {
      name: 'deep and APK mode',
      history: [{ r: 'user', text: 'בנה משחק', t: 1 }],
      opts: { system: 'הנחיה', deep: true, apk: true, max: 700 },
      gemini: (m, sys) => ({
        contents: [{ role: 'user', parts: [{ text: 'בנה משחק' }] }],
        systemInstruction: { parts: [{ text: sys }] },
        generationConfig: { thinkingConfig: { thinkingLevel: 'HIGH', includeThoughts: true } },
      }),
      claude: (m, sys) => ({
        model: m,
        max_tokens: 16000,
        messages: [{ role: 'user', content: 'בנה משחק' }],
        system: sys,
        stream: true,
        thinking: { type: 'enabled', budget_tokens: 8000 },
      }),
      // Neither gpt-4o-mini nor grok-4 takes a reasoning effort: none is sent.
      chat: (m, sys) => ({
        model: m,
        messages: [{ role: 'system', content: sys }, { role: 'user', content: 'בנה משחק' }],
      }),
    },
  ];

  const PATH = {
    gemini: (m) => `/v1beta/models/${encodeURIComponent(m)}:streamGenerateContent?alt=sse`,
    claude: () => '/v1/messages',
    gpt: () => '/v1/chat/completions',
    grok: () => '/v1/chat/completions',
  };
  const MODEL = { gemini: 'gemini-3.1-flash-lite', claude: 'claude-sonnet-5-5', gpt: 'gpt-4o-mini', grok: 'grok-4.7' };

  for (const c of CASES) {
    test(`${c.name}: exact address, headers and body for every service`, async ({ page, pageErrors }) => {
      const base = await bases(page);
      const sys = await modePrompt(page, c.opts);
      for (const bot of ['gemini', 'claude', 'gpt', 'grok']) {
        const calls = await fakeService(page, bot, always(ANSWER[bot]('תשובה')));
        const r = await callAsk(page, bot, KEY, MODEL[bot], c.history, c.opts);
        expect(r, bot).toEqual({ text: 'תשובה' });
        expect(calls, bot).toHaveLength(1);
        const [call] = calls;
        expect(call.method).toBe('POST');
        expect(call.url, bot).toBe(base[bot] + PATH[bot](MODEL[bot]));
        expect(call.headers['content-type']).toBe('application/json');
        // Anthropic, OpenAI and xAI are asked for a stream after the turn's own fields.
        const streamed = (body) => (body.stream ? body : { ...body, stream: true });
        const want = bot === 'gemini' ? c.gemini(MODEL[bot], sys)
          : streamed(bot === 'claude' ? c.claude(MODEL[bot], sys) : c.chat(MODEL[bot], sys));
        expect(call.body, bot).toBe(JSON.stringify(want));
        if (bot === 'gemini') {
          expect(call.headers['x-goog-api-key']).toBe(KEY);
          expect(call.headers['x-api-key']).toBeUndefined();
          expect(call.headers.authorization).toBeUndefined();
        } else if (bot === 'claude') {
          expect(call.headers['x-api-key']).toBe(KEY);
          expect(call.headers['anthropic-version']).toBe('2023-06-01');
          expect(call.headers['anthropic-dangerous-direct-browser-access']).toBe('true');
          expect(call.headers.authorization).toBeUndefined();
          expect(call.headers['x-goog-api-key']).toBeUndefined();
        } else {
          expect(call.headers.authorization).toBe('Bearer ' + KEY);
          expect(call.headers['x-api-key']).toBeUndefined();
        }
      }
      expect(pageErrors).toEqual([]);
    });
  }

  test('the system prompt joins the caller prompt, DEEP and APK_PROMPT by a blank line', async ({ page }) => {
    const r = await page.evaluate(() => ({
      all: systemPrompt({ system: 'S', deep: true, apk: true }) === `S\n\n${DEEP}\n\n${APK_PROMPT}`,
      deepOnly: systemPrompt({ deep: true }) === DEEP,
      apkOnly: systemPrompt({ system: '', apk: true }) === APK_PROMPT,
      none: systemPrompt({}),
    }));
    expect(r).toEqual({ all: true, deepOnly: true, apkOnly: true, none: '' });
  });

  test('deep mode asks Gemini 3 for a thinking level and other Gemini models for a budget', async ({ page }) => {
    const calls = await fakeService(page, 'gemini', always(ANSWER.gemini('x')));
    const turn = [{ r: 'user', text: 'q', t: 1 }];
    await callAsk(page, 'gemini', KEY, 'gemini-3-pro', turn, { deep: true });
    await callAsk(page, 'gemini', KEY, 'gemini-2.5-flash', turn, { deep: true });
    await callAsk(page, 'gemini', KEY, 'gemini-2.5-flash', turn, { deep: false });
    expect(calls.map((c) => c.json.generationConfig)).toEqual([
      { thinkingConfig: { thinkingLevel: 'HIGH', includeThoughts: true } },
      { thinkingConfig: { thinkingBudget: -1, includeThoughts: true } },
      undefined,
    ]);
  });

  test('the Gemini model id is URI-component encoded and the key stays out of the address', async ({ page }) => {
    const calls = await fakeService(page, 'gemini', always(ANSWER.gemini('x')));
    await callAsk(page, 'gemini', 'a b?c', 'tuned/model 1', [{ r: 'user', text: 'q', t: 1 }], {});
    expect(new URL(calls[0].url).pathname).toBe('/v1beta/models/tuned%2Fmodel%201:streamGenerateContent');
    expect(new URL(calls[0].url).search).toBe('?alt=sse');
    expect(calls[0].headers['x-goog-api-key']).toBe('a b?c');
  });

  test('an image is sent again with every request whose history still holds it', async ({ page }) => {
    const calls = await fakeService(page, 'gpt', always(ANSWER.gpt('x')));
    const history = [
      { r: 'user', text: 'מה בתמונה?', t: 1, att: IMAGE },
      { r: 'bot', text: 'חתול', t: 2 },
      { r: 'user', text: 'ומה הצבע?', t: 3, att: null },
    ];
    await callAsk(page, 'gpt', KEY, 'gpt-4o', history, {});
    expect(calls[0].json.messages[0].content[1].image_url.url).toBe('data:image/png;base64,' + IMAGE.data);
    expect(calls[0].json.messages[2].content).toBe('ומה הצבע?');
  });

  test('a bot key other than the four goes to xAI', async ({ page }) => {
    const calls = await fakeService(page, 'grok', always(ANSWER.grok('x')));
    expect(await callAsk(page, 'other', KEY, 'grok-4.7', [{ r: 'user', text: 'q', t: 1 }], {})).toEqual({ text: 'x' });
    expect(calls).toHaveLength(1);
  });
});

test.describe('answers', () => {
  const NO = '(אין תשובה)';
  const CASES = [
    ['gemini', 'thoughts are dropped', { candidates: [{ content: { parts: [{ text: 'חושב', thought: true }, { text: 'א' }, { inlineData: {} }, { text: 'ב' }] } }] }, { text: 'אב' }],
    ['gemini', 'only thoughts', { candidates: [{ content: { parts: [{ text: 'חושב', thought: true }] } }] }, { text: NO }],
    ['gemini', 'no candidates', {}, { text: NO }],
    // A blocked question is a refusal that names its reason, not an empty answer.
    ['gemini', 'a blocked question', { promptFeedback: { blockReason: 'SAFETY' } }, { error: 'SAFETY' }],
    ['gemini', 'a cut answer keeps its text', { candidates: [{ content: { parts: [{ text: 'חצי' }] }, finishReason: 'MAX_TOKENS' }] }, { text: 'חצי' }],
    ['gemini', 'candidates of the wrong shape', { candidates: 'x' }, { text: NO }],
    ['gemini', 'parts of the wrong shape', { candidates: [{ content: { parts: { text: 'x' } } }] }, { text: NO }],
    ['gemini', 'a text that is not a string', { candidates: [{ content: { parts: [{ text: 5 }, { text: 'ok' }] } }] }, { text: 'ok' }],
    ['claude', 'text blocks joined, thinking skipped', { content: [{ type: 'thinking', thinking: '...' }, { type: 'text', text: 'א' }, { type: 'text', text: 'ב' }] }, { text: 'אב' }],
    ['claude', 'no text blocks', { content: [] }, { text: NO }],
    ['claude', 'no content at all fails', { id: 'x' }, { error: 'התשובה של השירות אינה מכילה תוכן', status: 200 }],
    ['claude', 'content of the wrong shape fails', { content: 'text' }, { error: 'התשובה של השירות אינה מכילה תוכן', status: 200 }],
    ['gpt', 'the first choice', { choices: [{ message: { content: 'א' } }, { message: { content: 'ב' } }] }, { text: 'א' }],
    ['gpt', 'empty content', { choices: [{ message: { content: '' } }] }, { text: NO }],
    ['gpt', 'null content', { choices: [{ message: { content: null } }] }, { text: NO }],
    ['gpt', 'no choices', {}, { text: NO }],
    ['grok', 'choices of the wrong shape', { choices: { message: { content: 'x' } } }, { text: NO }],
    ['grok', 'content that is not text', { choices: [{ message: { content: [{ type: 'text', text: 'x' }] } }] }, { text: NO }],
  ];
  for (const [bot, name, json, want] of CASES) {
    test(`${bot}: ${name}`, async ({ page, pageErrors }) => {
      await fakeService(page, bot, always({ json }));
      expect(await callAsk(page, bot, KEY, 'm', [{ r: 'user', text: 'q', t: 1 }], {})).toEqual(want);
      expect(pageErrors).toEqual([]);
    });
  }
});

test.describe('gateway errors', () => {
  const CASES = [
    ['gemini', 'error.message of the service', { status: 403, json: { error: { code: 403, message: 'API key not valid.' } } }, { error: 'API key not valid.', status: 403 }],
    ['claude', 'error.message of the service', { status: 401, json: { type: 'error', error: { type: 'authentication_error', message: 'invalid x-api-key' } } }, { error: 'invalid x-api-key', status: 401 }],
    ['gpt', 'the status when the body is not JSON', { status: 502, raw: '<html>Bad gateway</html>' }, { error: '502', status: 502 }],
    ['grok', 'the status when error has no message', { status: 429, json: { error: 'rate limited' } }, { error: '429', status: 429 }],
    ['claude', 'the status when error.message is not text', { status: 500, json: { error: { message: { nested: true } } } }, { error: '500', status: 500 }],
    ['gpt', 'the status when error.message is empty', { status: 503, json: { error: { message: '' } } }, { error: '503', status: 503 }],
  ];
  for (const [bot, name, answer, want] of CASES) {
    test(`${bot}: ${name}`, async ({ page }) => {
      await fakeService(page, bot, always(answer));
      expect(await callAsk(page, bot, KEY, 'm', [{ r: 'user', text: 'q', t: 1 }], {})).toEqual(want);
    });
  }

  test('a network failure keeps the browser message and has no status', async ({ page }) => {
    for (const bot of ['gemini', 'claude', 'gpt', 'grok']) {
      await fakeService(page, bot, always({ abort: 'connectionrefused' }));
      const r = await callAsk(page, bot, KEY, 'm', [{ r: 'user', text: 'q', t: 1 }], {});
      expect(r.status, bot).toBeUndefined();
      expect(r.error, bot).toMatch(/fetch/i);
    }
  });

  test('a Gemini answer that is not JSON fails with the parser error and no status', async ({ page }) => {
    await fakeService(page, 'gemini', always({ status: 200, raw: 'not json' }));
    const r = await callAsk(page, 'gemini', KEY, 'gemini-3.8-flash', [{ r: 'user', text: 'q', t: 1 }], {});
    expect(r.status).toBeUndefined();
    expect(r.error).toMatch(/JSON/);
  });
});

test.describe('ladders', () => {
  const ASK = [{ r: 'user', text: 'q', t: 1 }];
  const BAD = { status: 400, json: { error: { message: 'bad request' } } };

  test('Anthropic deep mode: enabled thinking, adaptive thinking, then a plain request', async ({ page }) => {
    const calls = await fakeService(page, 'claude', inTurn(BAD, BAD, ANSWER.claude('סוף')));
    expect(await callAsk(page, 'claude', KEY, 'claude-sonnet-5-5', ASK, { deep: true })).toEqual({ text: 'סוף' });
    expect(calls.map((c) => c.json.thinking)).toEqual([
      { type: 'enabled', budget_tokens: 8000 }, { type: 'adaptive' }, undefined,
    ]);
    expect(calls.map((c) => c.json.max_tokens)).toEqual([16000, 16000, 16000]);
  });

  test('Anthropic: a 401 on the first attempt fails at once', async ({ page }) => {
    const calls = await fakeService(page, 'claude', always({ status: 401, json: { error: { message: 'no key' } } }));
    expect(await callAsk(page, 'claude', KEY, 'c', ASK, { deep: true })).toEqual({ error: 'no key', status: 401 });
    expect(calls).toHaveLength(1);
  });

  test('Anthropic: three refusals pass on the last one', async ({ page }) => {
    const calls = await fakeService(page, 'claude', inTurn(BAD, BAD, { status: 400, json: { error: { message: 'third' } } }));
    expect(await callAsk(page, 'claude', KEY, 'c', ASK, { deep: true })).toEqual({ error: 'third', status: 400 });
    expect(calls).toHaveLength(3);
  });

  test('Anthropic outside deep mode has a single attempt', async ({ page }) => {
    const calls = await fakeService(page, 'claude', always(BAD));
    expect(await callAsk(page, 'claude', KEY, 'c', ASK, {})).toEqual({ error: 'bad request', status: 400 });
    expect(calls).toHaveLength(1);
  });

  test('OpenAI and xAI deep mode: high reasoning effort to the models that take it, then without', async ({ page }) => {
    for (const [bot, model] of [['gpt', 'o4-mini'], ['gpt', 'gpt-5'], ['grok', 'grok-3-mini']]) {
      const calls = await fakeService(page, bot, inTurn(BAD, ANSWER[bot]('ok')));
      expect(await callAsk(page, bot, KEY, model, ASK, { deep: true }), model).toEqual({ text: 'ok' });
      expect(calls.map((c) => c.json.reasoning_effort), model).toEqual(['high', undefined]);
      await page.unrouteAll();
    }
    for (const [bot, model] of [['gpt', 'gpt-4o-mini'], ['grok', 'grok-4']]) {
      const calls = await fakeService(page, bot, always(ANSWER[bot]('ok')));
      expect(await callAsk(page, bot, KEY, model, ASK, { deep: true }), model).toEqual({ text: 'ok' });
      expect(calls.map((c) => c.json.reasoning_effort), model).toEqual([undefined]);
      await page.unrouteAll();
    }
  });

  test('tryAttempts moves on only when the request is refused as such (400, 422)', async ({ page }) => {
    const r = await page.evaluate(async () => {
      const run = async (failures) => {
        const tried = [];
        try {
          await tryAttempts(['a', 'b', 'c'], async (a) => {
            tried.push(a);
            const f = failures[tried.length - 1];
            if (f === undefined) return a;
            throw f === null ? new TypeError('Failed to fetch') : Object.assign(new Error(String(f)), { status: f });
          });
          return tried.join('');
        } catch (e) {
          return tried.join('') + ':' + e.message;
        }
      };
      return [await run([400]), await run([422]), await run([401]), await run([null]), await run([400, 400, 400]), await run([400, 500])];
    });
    expect(r).toEqual(['ab', 'ab', 'a:401', 'a:Failed to fetch', 'abc:400', 'ab:500']);
  });
});

test.describe('Gemini model fallback', () => {
  const ASK = [{ r: 'user', text: 'q', t: 1 }];
  const chatModel = (name) => ({ name: 'models/' + name, supportedGenerationMethods: ['generateContent', 'countTokens'] });
  const LIST = {
    models: [
      chatModel('gemini-3-flash-lite'),
      chatModel('gemini-3.1-flash-lite-preview'),
      chatModel('gemini-3.1-flash-lite'),
      chatModel('gemini-3.1-flash-lite-image'),
      { name: 'models/gemini-9-flash-lite', supportedGenerationMethods: ['embedContent'] },
      chatModel('gemini-3.1-flash'),
      chatModel('gemini-3.1-pro-preview'),
    ],
  };
  const PRO = 'gemini-3.1-pro-preview';
  const QUOTA = { status: 429, json: { error: { code: 429, message: 'Quota exceeded' } } };

  // Routes the generate requests by model and the model list to `list`. The turn asks for the
  // list first (the chosen model is on it), and the quota switch asks again.
  async function fakeGemini(page, byModel, list) {
    return fakeService(page, 'gemini', (call) => {
      const u = new URL(call.url);
      if (call.method === 'GET') return { json: list };
      const model = decodeURIComponent(u.pathname.split('/').pop().replace(/:streamGenerateContent$/, ''));
      const answer = byModel[model];
      return typeof answer === 'function' ? answer(call) : answer;
    }, { lists: true });
  }

  test('a 429 switches to the best flash-lite model, stores it and tells the user', async ({ page }) => {
    await spyNotes(page);
    const calls = await fakeGemini(page, { [PRO]: QUOTA, 'gemini-3.1-flash-lite': ANSWER.gemini('מהחלופה') }, LIST);
    await page.evaluate((m) => store.set('m_gemini', m), PRO);
    expect(await callAsk(page, 'gemini', KEY, PRO, ASK, {})).toEqual({ text: 'מהחלופה' });
    expect(calls.map((c) => c.method + ' ' + new URL(c.url).pathname)).toEqual([
      'GET /v1beta/models',
      'POST /v1beta/models/gemini-3.1-pro-preview:streamGenerateContent',
      'GET /v1beta/models',
      'POST /v1beta/models/gemini-3.1-flash-lite:streamGenerateContent',
    ]);
    expect(new URL(calls[2].url).search).toBe('?pageSize=200');
    expect(calls[2].headers['x-goog-api-key']).toBe(KEY);
    expect(await page.evaluate(() => [store.get('m_gemini'), window.seenNotes])).toEqual([
      'gemini-3.1-flash-lite',
      ['עברתי אוטומטית לדגם gemini-3.1-flash-lite כי לדגם שנבחר אין מכסה זמינה.'],
    ]);
  });

  test('the switch note shows above the answer in the open chat', async ({ page, pageErrors }) => {
    await fakeGemini(page, { [PRO]: QUOTA, 'gemini-3.1-flash-lite': ANSWER.gemini('מהחלופה') }, LIST);
    await page.evaluate(async (m) => {
      store.set('m_gemini', m);
      await saveKey('gemini', 'AIza-test');
      openChat('gemini');
    }, PRO);
    await dismissSetup(page);
    await page.fill('#inp', 'שלום');
    await page.click('#send');
    const last = page.locator('#msgs > *').last();
    await expect(last).toContainText('מהחלופה');
    const texts = await page.locator('#msgs > *').allTextContents();
    const at = texts.findIndex((t) => t.includes('עברתי אוטומטית לדגם gemini-3.1-flash-lite'));
    expect(at).toBe(texts.length - 2);
    expect(pageErrors).toEqual([]);
  });

  test('deep mode: a 400 is retried without thinking; a second 400 starts the fallback', async ({ page }) => {
    await spyNotes(page);
    const BAD = { status: 400, json: { error: { message: 'thinking not supported' } } };
    const calls = await fakeGemini(page, { [PRO]: BAD, 'gemini-3.1-flash-lite': ANSWER.gemini('ok') }, LIST);
    expect(await callAsk(page, 'gemini', KEY, PRO, ASK, { deep: true })).toEqual({ text: 'ok' });
    expect(calls.map((c) => [c.method, c.json && c.json.generationConfig])).toEqual([
      ['GET', undefined],
      ['POST', { thinkingConfig: { thinkingLevel: 'HIGH', includeThoughts: true } }],
      ['POST', undefined],
      ['GET', undefined],
      ['POST', { thinkingConfig: { thinkingLevel: 'HIGH', includeThoughts: true } }],
    ]);
  });

  test('deep mode: a 400 answered by the retry without thinking is the answer', async ({ page }) => {
    const BAD = { status: 400, json: { error: { message: 'x' } } };
    const calls = await fakeGemini(page, {
      [PRO]: (call) => (call.json.generationConfig ? BAD : ANSWER.gemini('plain')),
    }, LIST);
    expect(await callAsk(page, 'gemini', KEY, PRO, ASK, { deep: true })).toEqual({ text: 'plain' });
    expect(calls.map((c) => c.method)).toEqual(['GET', 'POST', 'POST']);
  });

  test('a 429 when the best flash-lite model is the chosen one fails with the first error', async ({ page }) => {
    await spyNotes(page);
    const calls = await fakeGemini(page, { 'gemini-3.1-flash-lite': QUOTA }, LIST);
    expect(await callAsk(page, 'gemini', KEY, 'gemini-3.1-flash-lite', ASK, {})).toEqual({ error: 'Quota exceeded', status: 429 });
    expect(calls.map((c) => c.method)).toEqual(['GET', 'POST', 'GET']);
    expect(await page.evaluate(() => [localStorage.getItem('m_gemini'), window.seenNotes])).toEqual([null, []]);
  });

  test('a 500 fails at once, without retry or fallback', async ({ page }) => {
    const calls = await fakeGemini(page, { [PRO]: { status: 500, json: { error: { message: 'internal' } } } }, LIST);
    expect(await callAsk(page, 'gemini', KEY, PRO, ASK, { deep: true })).toEqual({ error: 'internal', status: 500 });
    expect(calls.map((c) => c.method)).toEqual(['GET', 'POST']);
  });

  test('a failing replacement reaches the caller and nothing is stored', async ({ page }) => {
    await spyNotes(page);
    await fakeGemini(page, {
      [PRO]: QUOTA,
      'gemini-3.1-flash-lite': { status: 403, json: { error: { message: 'denied' } } },
    }, LIST);
    expect(await callAsk(page, 'gemini', KEY, PRO, ASK, {})).toEqual({ error: 'denied', status: 403 });
    expect(await page.evaluate(() => [localStorage.getItem('m_gemini'), window.seenNotes])).toEqual([null, []]);
  });

  test('a model list that fails or is not JSON gives no replacement', async ({ page }) => {
    for (const list of [{ status: 403, json: { error: { message: 'denied' } } }, { raw: 'oops' }, { abort: 'failed' }]) {
      await page.unrouteAll();
      await fakeService(page, 'gemini', (call) => (call.method === 'GET' ? list : QUOTA), { lists: true });
      expect(await callAsk(page, 'gemini', KEY, PRO, ASK, {})).toEqual({ error: 'Quota exceeded', status: 429 });
    }
  });

  test('findGemini ranks by version, then stable names, then shorter names', async ({ page }) => {
    const cases = [
      [LIST, 'gemini-3.1-flash-lite'],
      [{ models: [chatModel('gemini-2.5-flash-lite-preview-06'), chatModel('gemini-2.5-flash-lite-001'), chatModel('gemini-2.5-flash-lite')] }, 'gemini-2.5-flash-lite'],
      [{ models: [chatModel('gemini-3-flash-lite-exp'), chatModel('gemini-2.5-flash-lite')] }, 'gemini-3-flash-lite-exp'],
      [{ models: [chatModel('flash-lite-latest'), chatModel('gemini-1.0-flash-lite')] }, 'gemini-1.0-flash-lite'],
      [{ models: [chatModel('gemini-live-flash-lite'), chatModel('gemini-2.5-flash-lite-tts')] }, null],
      [{ models: 'wrong' }, null],
      [{}, null],
    ];
    for (const [list, want] of cases) {
      await page.unrouteAll();
      await fakeService(page, 'gemini', always({ json: list }), { lists: true });
      expect(await page.evaluate((k) => findGemini(k, /flash-lite/), KEY), JSON.stringify(list)).toBe(want);
    }
  });
});

test.describe('getModel', () => {
  const CASES = [
    ['gemini', undefined, 'gemini-3.1-flash-lite', null],
    ['gemini', 'gemini-1.5-pro', 'gemini-3.1-flash-lite', 'gemini-3.1-flash-lite'],
    ['gemini', 'gemini-2.0-flash', 'gemini-3.1-flash-lite', 'gemini-3.1-flash-lite'],
    ['gemini', 'gemini-2.5-flash', 'gemini-3.1-flash-lite', 'gemini-3.1-flash-lite'],
    ['gemini', 'gemini-3.8-flash', 'gemini-3.8-flash', 'gemini-3.8-flash'],
    ['claude', undefined, 'claude-sonnet-5-5', null],
    ['claude', 'claude-1.5-custom', 'claude-1.5-custom', 'claude-1.5-custom'],
    ['gpt', '', 'gpt-4o-mini', ''],
    ['grok', 42, 'grok-4.7', 42],
    ['grok', 'grok-3', 'grok-4.7', 'grok-4.7'],
    ['grok', 'grok-3-mini', 'grok-3-mini', 'grok-3-mini'],
  ];
  test('reads m_<bot>, defaults, and repairs a retired model once', async ({ page }) => {
    for (const [bot, stored, want, after] of CASES) {
      const r = await page.evaluate(([b, s]) => {
        localStorage.clear();
        if (s !== undefined) store.set('m_' + b, s);
        const model = getModel(b);
        return { model, after: store.get('m_' + b, null) };
      }, [bot, stored]);
      expect(r, `${bot} ${stored}`).toEqual({ model: want, after });
    }
  });
});

test.describe('service answers that are broken, huge, empty or slow', () => {
  const ASK = [{ r: 'user', text: 'q', t: 1 }];

  test('empty bodies: Gemini fails with the parser error, the others by their rules', async ({ page, pageErrors }) => {
    for (const bot of ['gemini', 'claude', 'gpt', 'grok']) await fakeService(page, bot, always({ raw: '' }));
    const r = {};
    for (const bot of ['gemini', 'claude', 'gpt', 'grok']) r[bot] = await callAsk(page, bot, KEY, 'm', ASK, {});
    expect(r.gemini.error).toMatch(/JSON/);
    expect(r.gemini.status).toBeUndefined();
    expect(r.claude).toEqual({ error: 'התשובה של השירות אינה מכילה תוכן', status: 200 });
    expect(r.gpt).toEqual({ text: '(אין תשובה)' });
    expect(r.grok).toEqual({ text: '(אין תשובה)' });
    expect(pageErrors).toEqual([]);
  });

  test('JSON that is not an object reads as an empty record', async ({ page }) => {
    for (const raw of ['null', '42', '"text"', '[1,2]']) {
      await page.unrouteAll();
      await fakeService(page, 'gpt', always({ raw }));
      await fakeService(page, 'gemini', always({ raw }));
      expect(await callAsk(page, 'gpt', KEY, 'm', ASK, {}), raw).toEqual({ text: '(אין תשובה)' });
      expect(await callAsk(page, 'gemini', KEY, 'm', ASK, {}), raw).toEqual({ text: '(אין תשובה)' });
    }
  });

  test('a huge answer arrives whole', async ({ page }) => {
    const big = 'א'.repeat(2_000_000) + 'סוף';
    for (const bot of ['gemini', 'claude', 'gpt']) await fakeService(page, bot, always(ANSWER[bot](big)));
    for (const bot of ['gemini', 'claude', 'gpt']) {
      const r = await page.evaluate(async ([b, k]) => {
        const { text: t } = await ask(b, k, 'm', [{ r: 'user', text: 'q', t: 1 }], {});
        return [t.length, t.slice(-3)];
      }, [bot, KEY]);
      expect(r, bot).toEqual([big.length, 'סוף']);
    }
  });

  test('a slow answer does not hold back another call', async ({ page }) => {
    await fakeService(page, 'claude', always({ ...ANSWER.claude('איטי'), delay: 1500 }));
    await fakeService(page, 'gpt', always(ANSWER.gpt('מהיר')));
    const order = await page.evaluate(async (k) => {
      const seen = [];
      const q = [{ r: 'user', text: 'q', t: 1 }];
      await Promise.all([
        ask('claude', k, 'c', q, {}).then((r) => seen.push(r.text)),
        ask('gpt', k, 'g', q, {}).then((r) => seen.push(r.text)),
      ]);
      return seen;
    }, KEY);
    expect(order).toEqual(['מהיר', 'איטי']);
  });

  test('in a chat, a broken answer gives an error line and keeps the user message', async ({ page, pageErrors }) => {
    await fakeService(page, 'gemini', always({ status: 200, raw: '<html>maintenance</html>' }));
    await page.evaluate(async () => {
      await saveKey('gemini', 'AIza-test');
      openChat('gemini');
    });
    await dismissSetup(page);
    await page.fill('#inp', 'הודעה חשובה');
    await page.click('#send');
    await expect(page.locator('#msgs .err')).toBeVisible();
    await expect.poll(async () => ((await stored(page, 'h_gemini')) || []).map((m) => [m.r, m.text]))
      .toEqual([['user', 'הודעה חשובה']]);
    expect(pageErrors).toEqual([]);
  });
});
