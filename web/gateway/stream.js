/* postStream: one POST that asks for server-sent events. Each event's data reaches `onData` as
   it arrives (the parser takes care of events and characters cut across network chunks); an
   answer that comes whole as JSON instead (a service may answer so) is returned decoded. A status
   outside 200-299 fails with a gateway error that carries the service's words and its wait. */

import { createParser } from 'eventsource-parser';
import { answerError } from './errors.js';

function decodeJson(text, strictJson) {
  try {
    const v = JSON.parse(text);
    return v && typeof v === 'object' ? v : {};
  } catch (e) {
    if (strictJson) throw e;
    return {};
  }
}

// Reads the event stream of `r` to its end, handing each event's data to onData.
async function readEvents(r, onData) {
  const parser = createParser({ onEvent: (ev) => onData(ev.data, ev.event) });
  const reader = r.body.getReader();
  const decoder = new TextDecoder();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parser.feed(decoder.decode(value, { stream: true }));
  }
  parser.feed(decoder.decode() + '\n\n');
}

// Resolves to the decoded whole answer, or null when the answer was a stream (read to its end).
export async function postStream(url, headers, body, signal, onData, strictJson) {
  const r = await fetch(url, {
    method: 'POST',
    headers: Object.assign({ 'Content-Type': 'application/json' }, headers),
    body: JSON.stringify(body),
    signal: signal,
  });
  if (r.status < 200 || r.status > 299) {
    throw answerError(decodeJson(await r.text(), false), r.status, r.headers.get('retry-after'));
  }
  if (/text\/event-stream/i.test(r.headers.get('content-type') || '')) {
    await readEvents(r, onData);
    return null;
  }
  return decodeJson(await r.text(), strictJson);
}
