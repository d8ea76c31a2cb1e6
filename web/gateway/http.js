/* The gateway's HTTP calls: postJson for the chat requests of Anthropic, OpenAI and xAI,
   getServiceJson for model lists. Every call goes straight from the page to the service. */

import { answerError } from './errors.js';

// Decodes an answer body; JSON that is not an object or array gives an empty record, so callers
// only ever look at fields of an object. A body that is not JSON gives one too, or with
// `strictJson` rejects with the parser's error.
function decodeAnswer(text, strictJson) {
  let v;
  try {
    v = JSON.parse(text);
  } catch (e) {
    if (strictJson) throw e;
    return {};
  }
  return v && typeof v === 'object' ? v : {};
}

// One JSON POST: merged headers, JSON body; fails with a gateway error on a status outside
// 200-299, else returns the decoded answer (see decodeAnswer for `strictJson`).
export async function postJson(url, headers, body, strictJson) {
  const r = await fetch(url, {
    method: 'POST',
    headers: Object.assign({ 'Content-Type': 'application/json' }, headers),
    body: JSON.stringify(body),
  });
  const data = decodeAnswer(await r.text(), strictJson);
  if (r.status < 200 || r.status > 299) throw answerError(data, r.status);
  return data;
}

// One GET whose answer must be JSON. Resolves to { status, data }; rejects with the parser's
// error (no status) when the body is not JSON, so each caller decides what a status means.
// `signal` may end the request early.
export async function getServiceJson(url, headers, signal) {
  const r = await fetch(url, { headers: headers || {}, signal: signal });
  const data = JSON.parse(await r.text());
  return { status: r.status, data: data };
}
