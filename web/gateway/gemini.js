/* Gemini: one generateContent request (geminiCall) with its thinking retry, the search for a
   replacement model (findGemini) and the automatic switch to it (askGemini), which it reports. */

import { NO_ANSWER } from './errors.js';
import { getServiceJson, postJson } from './http.js';
import { tryAttempts } from './ladder.js';
import { geminiContents, systemPrompt } from './messages.js';
import { SETTINGS } from '../settings.js';

// Models of the list that are no chat models even though they can generate content.
const GEMINI_NOT_CHAT = /image|tts|audio|live|embed|robotics|computer/;
const GEMINI_SWITCH_STATUSES = [400, 404, 429];

export function geminiBase() {
  return SETTINGS.geminiApi + '/v1beta/models';
}

// The key travels in a header, never in the address: the browser writes the address of every
// failed request into its console log, and Gemini calls fail routinely (quota).
export function geminiHeaders(key) {
  return { 'x-goog-api-key': key };
}

function geminiText(data) {
  const c = Array.isArray(data.candidates) ? data.candidates[0] : null;
  const parts = c && c.content && Array.isArray(c.content.parts) ? c.content.parts : [];
  const text = parts
    .filter(p => p && p.thought !== true && typeof p.text === 'string')
    .map(p => p.text)
    .join('');
  return text || NO_ANSWER;
}

function geminiBody(model, history, system, think) {
  const body = { contents: geminiContents(history) };
  if (system) body.systemInstruction = { parts: [{ text: system }] };
  if (think) {
    body.generationConfig = {
      thinkingConfig: /gemini-3/.test(model) ? { thinkingLevel: 'high' } : { thinkingBudget: -1 },
    };
  }
  return body;
}

// One Gemini request. With thinking asked for, a 400 is retried once without it. An answer that
// is not JSON fails with the parser's error.
export async function geminiCall(model, key, history, opts) {
  const url = geminiBase() + '/' + encodeURIComponent(model) + ':generateContent';
  const system = systemPrompt(opts);
  const data = await tryAttempts(opts.deep ? [true, false] : [false], (think) =>
    postJson(url, geminiHeaders(key), geminiBody(model, history, system, think), true));
  return geminiText(data);
}

// The chat models of a Gemini model list whose name matches `pattern`, ids without "models/".
export function geminiChatModels(data, pattern) {
  const models = data && Array.isArray(data.models) ? data.models : [];
  return models
    .filter(m => m && typeof m.name === 'string' &&
      Array.isArray(m.supportedGenerationMethods) &&
      m.supportedGenerationMethods.includes('generateContent') &&
      pattern.test(m.name) && !GEMINI_NOT_CHAT.test(m.name))
    .map(m => m.name.replace(/^models\//, ''));
}

function geminiVersion(name) {
  const v = /gemini-(\d+(?:\.\d+)?)/.exec(name);
  return v ? parseFloat(v[1]) : 0;
}

// Best first: newest version, then stable before preview or experimental, then shorter name.
function rankGemini(a, b) {
  const unstable = n => (/preview|exp/.test(n) ? 1 : 0);
  return geminiVersion(b) - geminiVersion(a) || unstable(a) - unstable(b) || a.length - b.length;
}

// The best model of the key's list whose name matches `pattern`, or null. The list's status
// is not looked at: an error answer, or no answer at all, simply yields no candidate.
export async function findGemini(key, pattern) {
  let data;
  try {
    data = (await getServiceJson(geminiBase() + '?pageSize=200', geminiHeaders(key))).data;
  } catch (_) {
    return null;
  }
  const names = geminiChatModels(data, pattern).sort(rankGemini);
  return names.length ? names[0] : null;
}

// A Gemini turn as { text, switchedTo }: the chosen model, and on a quota or model refusal the
// best flash-lite model the key can reach, named in switchedTo for the caller to keep.
export async function askGemini(key, model, history, opts) {
  try {
    return { text: await geminiCall(model, key, history, opts), switchedTo: null };
  } catch (first) {
    if (!first || !GEMINI_SWITCH_STATUSES.includes(first.status)) throw first;
    const other = await findGemini(key, /flash-lite/);
    if (!other || other === model) throw first;
    return { text: await geminiCall(other, key, history, opts), switchedTo: other };
  }
}
