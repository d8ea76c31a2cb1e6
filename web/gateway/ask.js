/* ask: the one gateway through which every conversation turn goes. Given a bot key, its API
   key (as pasted, or the sealed value stored under k_<bot>), a model id, the history to send
   and options { system, deep, apk, max }, it resolves to the answer text (never empty) or
   rejects with a gateway error. It keeps no state between calls. */

async function ask(k, apiKey, model, history, options) {
  const opts = Object.assign({}, options);
  const key = await keyForRequest(k, apiKey);
  const msgs = Array.isArray(history) ? history.filter(m => m && typeof m === 'object') : [];
  if (k === 'gemini') return askGemini(key, model, msgs, opts);
  if (k === 'claude') return askClaude(key, model, msgs, opts);
  return askChat(k, key, model, msgs, opts);
}
