/* The two Gemini requests of a call: transcription of a recording and speech of an answer.
   Both go to the same service and base address as the chat (geminiBase), with the key in the
   request header as every Gemini call of the page. Speech comes from the speech model the
   service lists today (one it answers 404 for gives way once to another it lists). A failed
   answer rejects with the service's error message or the HTTP status in digits. */

import { geminiBase, geminiHeaders, postJson } from '../gateway/index.js';
import { speechModel } from '../models/index.js';

const TTS_VOICE = 'Kore';
const TRANSCRIBE_PROMPT = 'Transcribe the spoken Hebrew verbatim. Return only the transcript.';
const NO_AUDIO = 'לא התקבל אודיו';

function generateUrl(model) {
  return geminiBase() + '/' + encodeURIComponent(model) + ':generateContent';
}

function firstParts(data) {
  const c = data && Array.isArray(data.candidates) ? data.candidates[0] : null;
  return c && c.content && Array.isArray(c.content.parts) ? c.content.parts : [];
}

// The recording's MIME type without parameters: "audio/webm;codecs=opus" is sent as "audio/webm".
function bareMime(mime) {
  return String(mime || '').split(';')[0].trim();
}

// The transcript: the texts of every part of the first candidate joined, or "" when none.
export async function transcribe(key, model, mime, base64) {
  const body = {
    contents: [{
      parts: [
        { text: TRANSCRIBE_PROMPT },
        { inlineData: { mimeType: bareMime(mime), data: base64 } },
      ],
    }],
  };
  const data = await postJson(generateUrl(model), geminiHeaders(key), body);
  return firstParts(data).map(p => (p && typeof p.text === 'string' ? p.text : '')).join('');
}

// The spoken text as base64 audio (16-bit little-endian mono PCM by contract; the part's MIME
// type is not read).
export async function geminiTTS(key, text) {
  const body = {
    contents: [{ parts: [{ text: text }] }],
    generationConfig: {
      responseModalities: ['AUDIO'],
      speechConfig: { voiceConfig: { prebuiltVoiceConfig: { voiceName: TTS_VOICE } } },
    },
  };
  const model = await speechModel(key);
  let data;
  try {
    data = await postJson(generateUrl(model), geminiHeaders(key), body);
  } catch (e) {
    const other = e && e.status === 404 ? await speechModel(key, model) : null;
    if (!other) throw e;
    data = await postJson(generateUrl(other), geminiHeaders(key), body);
  }
  const part = firstParts(data).find(p => p && p.inlineData);
  if (!part || typeof part.inlineData.data !== 'string') throw new Error(NO_AUDIO);
  return part.inlineData.data;
}
