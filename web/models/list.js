/* listModels: the chat models a key can reach at its bot's service. Rejects when there is no
   key, when the answer is not JSON, or when its status is outside 200-299. */

import {
  answerError, anthropicHeaders, chatBase, chatHeaders, geminiBase, geminiChatModels,
  geminiHeaders, getServiceJson, keyForRequest,
} from '../gateway/index.js';
import { SETTINGS } from '../settings.js';

const OPENAI_CHAT = /^(gpt|o\d|chatgpt)/;
const OPENAI_NOT_CHAT =
  /instruct|audio|realtime|transcribe|tts|image|search|embedding|moderation|codex|vision|dall|whisper/;
const XAI_NOT_CHAT = /image|video|imagine|embed/;

// The `id` of every entry of `data` that is a string.
function listedIds(data) {
  const list = data && Array.isArray(data.data) ? data.data : [];
  return list.map(e => e && e.id).filter(id => typeof id === 'string' && id);
}

function modelListRequest(k, key) {
  if (k === 'gemini') return [geminiBase() + '?pageSize=200', geminiHeaders(key)];
  if (k === 'claude') return [SETTINGS.anthropicApi + '/v1/models?limit=100', anthropicHeaders(key)];
  return [chatBase(k) + '/v1/models', chatHeaders(key)];
}

function chatModelsOf(k, data) {
  if (k === 'gemini') return geminiChatModels(data, /gemini/);
  const ids = listedIds(data);
  if (k === 'claude') return ids;
  if (k === 'gpt') return ids.filter(id => OPENAI_CHAT.test(id) && !OPENAI_NOT_CHAT.test(id));
  return ids.filter(id => !XAI_NOT_CHAT.test(id));
}

export async function listModels(k, apiKey) {
  const key = await keyForRequest(k, apiKey);
  if (!key) throw new Error('no key');
  const [url, headers] = modelListRequest(k, key);
  const { status, data } = await getServiceJson(url, headers);
  if (status < 200 || status > 299) throw answerError(data, status);
  return chatModelsOf(k, data);
}
