/* The emoji panel emojiBox with its two tabs: the emoji (EMOJIS, inserted into the text at the
   caret) and the stickers (drawn on a canvas, picked as the pending attachment). The panel is
   rebuilt on every opening and every tab switch, and closed by a click outside it. */

import { $ } from '../shell/index.js';
import { setAtt } from './attach.js';

export const EMOJIS = '😀 😁 😂 🤣 😊 😍 😘 😎 🤔 😅 😇 🙃 😉 🥰 😢 😭 😡 😱 🙏 👍 👎 👏 🙌 💪 🤝 👋 ✌️ 🤞 ❤️ 🧡 💛 💚 💙 💜 🖤 💔 ✨ 🔥 ⭐ 🎉 🎂 🎁 ☕ 🍕 🍔 🍎 🙂 😐 😴 🤗 😷 🤒 🌙 ☀️ 🌧️ ❄️ 🌸 📱 💻 📷 🎵 ✅ ❌ ❓ ❗'.split(' ');

export const STICKERS = '😂 😍 😎 😭 🔥 ❤️ 👍 🎉 🤔 😱 💪 👑 🤩 🙌 😴 🤖 🥳 😇 😜 💯 🤯 😡 👋 🙏'.split(' ');

const STICKER_PX = 160;

/* ---------- tabs ---------- */

function tabs() {
  const row = document.createElement('div');
  row.className = 'pickerTabs';
  const emoji = document.createElement('button');
  emoji.type = 'button';
  emoji.textContent = '😀 אימוג׳י';
  emoji.addEventListener('click', buildEmoji);
  const stickers = document.createElement('button');
  stickers.type = 'button';
  stickers.textContent = '▧ סטיקרים';
  stickers.addEventListener('click', buildStickers);
  row.append(emoji, stickers);
  return row;
}

/* ---------- emoji ---------- */

// Puts `text` in place of the selection (or at the end when the field reports no caret), leaves
// the caret after it and lets growth, the send icon and the draft follow.
function insertAtCaret(text) {
  const inp = $('inp');
  const v = inp.value;
  const start = typeof inp.selectionStart === 'number' ? inp.selectionStart : v.length;
  const end = typeof inp.selectionEnd === 'number' ? inp.selectionEnd : start;
  inp.value = v.slice(0, start) + text + v.slice(end);
  inp.focus();
  const at = start + text.length;
  inp.setSelectionRange(at, at);
  inp.dispatchEvent(new Event('input', { bubbles: true }));
}

export function buildEmoji() {
  const box = $('emojiBox');
  const cells = EMOJIS.map((e) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = e;
    b.addEventListener('click', () => insertAtCaret(e));
    return b;
  });
  box.replaceChildren(tabs(), ...cells);
}

/* ---------- stickers ---------- */

// The sticker of `emoji`: a PNG data URL of a 160 x 160 transparent canvas.
function drawSticker(emoji) {
  const c = document.createElement('canvas');
  c.width = STICKER_PX;
  c.height = STICKER_PX;
  const g = c.getContext('2d');
  g.font = '112px sans-serif';
  g.textAlign = 'center';
  g.textBaseline = 'middle';
  g.shadowColor = '#0005';
  g.shadowBlur = 5;
  g.fillText(emoji, 80, 83);
  return c.toDataURL('image/png');
}

function pickSticker(url) {
  const data = url.slice(url.indexOf(',') + 1);
  setAtt({ kind: 'image', mime: 'image/png', data: data, name: 'sticker.png', sticker: true }, url, 'סטיקר');
  $('emojiBox').classList.remove('on');
}

export function buildStickers() {
  const box = $('emojiBox');
  const cells = STICKERS.map((e) => {
    const url = drawSticker(e);
    const img = document.createElement('img');
    img.src = url;
    img.alt = e;
    img.addEventListener('click', () => pickSticker(url));
    return img;
  });
  box.replaceChildren(tabs(), ...cells);
}

/* ---------- panel ---------- */

function togglePanel(e) {
  e.stopPropagation();
  buildEmoji();
  $('emojiBox').classList.toggle('on');
}

// A tab button's click rebuilds the panel and so detaches the button before the click reaches
// the document; the check is therefore on where the click happened, not on what holds it now.
function closeOnOutsideClick(e) {
  const box = $('emojiBox');
  if (!box.classList.contains('on')) return;
  const path = e.composedPath();
  if (path.includes(box) || path.includes($('emojiBtn'))) return;
  box.classList.remove('on');
}

export function wirePicker() {
  $('emojiBtn').addEventListener('click', togglePanel);
  document.addEventListener('click', closeOnOutsideClick);
}
