/* Images a service does not take travel as PNG: the page draws them on a canvas and sends that
   (an SVG to every service, a WebP or GIF to xAI, a GIF to Gemini or OpenAI). The stored
   message keeps what the user attached; only the request carries the converted copy. An image
   no canvas can read cannot be converted, and the chat refuses it before sending. */

import { blobBase64 } from '../apk/index.js';

// The image types each service documents as accepted. OpenAI reads only a GIF that does not
// move, so every GIF goes to it as its first frame in PNG.
const TAKES = {
  gemini: ['image/png', 'image/jpeg', 'image/webp', 'image/heic', 'image/heif'],
  claude: ['image/jpeg', 'image/png', 'image/gif', 'image/webp'],
  gpt: ['image/png', 'image/jpeg', 'image/webp'],
  grok: ['image/jpeg', 'image/png'],
};
// A drawing with no size of its own (an SVG with only a view box) is drawn at the browser's
// default size for replaced content; larger images are scaled down to keep the request small.
const DEFAULT_SIZE = [300, 150];
const MAX_SIDE = 4096;
// Conversions kept for the requests that follow (the history sends an image again each turn).
const KEEP = 16;
const converted = new Map();

export function takesImage(k, mime) {
  const types = TAKES[k] || [];
  return types.includes(String(mime).toLowerCase());
}

function decoded(att) {
  const img = new Image();
  img.src = 'data:' + att.mime + ';base64,' + att.data;
  return img.decode().then(() => img);
}

function drawnSize(img) {
  const w = img.naturalWidth || DEFAULT_SIZE[0];
  const h = img.naturalHeight || DEFAULT_SIZE[1];
  const scale = Math.min(1, MAX_SIDE / Math.max(w, h));
  return [Math.max(1, Math.round(w * scale)), Math.max(1, Math.round(h * scale))];
}

function pngName(name) {
  const base = String(name || 'image').replace(/\.[^.]*$/, '');
  return base + '.png';
}

async function toPng(att) {
  const img = await decoded(att);
  const [w, h] = drawnSize(img);
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  canvas.getContext('2d').drawImage(img, 0, 0, w, h);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('the image could not be converted');
  return { kind: 'image', mime: 'image/png', data: await blobBase64(blob), name: pngName(att.name) };
}

function convertOnce(att) {
  const key = att.mime + ':' + att.data;
  if (!converted.has(key)) {
    if (converted.size >= KEEP) converted.delete(converted.keys().next().value);
    const job = toPng(att);
    job.catch(() => converted.delete(key));
    converted.set(key, job);
  }
  return converted.get(key);
}

// The image attachment `att` as bot k's service takes it: itself, or its PNG copy. Rejects when
// the browser cannot read the image.
export function sendableImage(k, att) {
  if (!att || att.kind !== 'image' || takesImage(k, att.mime)) return Promise.resolve(att);
  return convertOnce(att);
}

// The history with every image in a form bot k's service takes. An older image that cannot be
// converted is left out of the request; its message's text still goes.
export function withSendableImages(k, history) {
  return Promise.all(history.map(async (m) => {
    const a = m.att;
    if (!a || a.kind !== 'image' || takesImage(k, a.mime)) return m;
    const att = await sendableImage(k, a).catch(() => null);
    return Object.assign({}, m, { att: att });
  }));
}
