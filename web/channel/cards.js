// Cards: one article per row, built once and kept while its row is unchanged. Every text goes in
// through textContent; addresses only after `valid` or the id pattern.

import { SETTINGS } from '../settings.js';
import { stampDate, textOf, valid, ytId } from './rows.js';

const VIDEO_GONE = 'הסרטון אינו זמין לניגון מהמקור.';

function el(tag, text) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  return node;
}

// Feed text takes its direction from its content; the card itself stays in the page's layout.
function withOwnDirection(node) {
  node.dir = 'auto';
  return node;
}

function videoOf(src) {
  const video = el('video');
  video.controls = true;
  video.playsInline = true;
  video.preload = 'none';
  video.src = src;
  video.addEventListener('error', () => {
    if (video.isConnected) video.replaceWith(el('small', VIDEO_GONE));
  });
  return video;
}

function playerButton(row, id) {
  const button = el('button', 'נגן סרטון');
  button.type = 'button';
  button.addEventListener('click', () => {
    const frame = el('iframe');
    frame.title = row.text;
    frame.allow = 'autoplay; fullscreen';
    frame.allowFullscreen = true;
    frame.src = linkBase(SETTINGS.videoPlayer) + '/embed/' + id;
    button.replaceWith(frame);
  });
  return button;
}

// The browser's default date-and-time form for he-IL, made once: a formatter per card is slow.
const DATE_FORM = new Intl.DateTimeFormat('he-IL', {
  year: 'numeric', month: 'numeric', day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric',
});

function dateLine(date) {
  const time = el('time', DATE_FORM.format(date));
  time.dateTime = date.toISOString();
  return time;
}

export function buildCard(row) {
  const card = el('article');
  card.appendChild(withOwnDirection(el('h2', row.text)));
  const body = textOf(row.body);
  if (body && body !== row.text) card.appendChild(withOwnDirection(el('p', body)));
  const video = valid(row.video);
  const yt = ytId(row);
  if (video) card.appendChild(videoOf(video));
  else if (yt) card.appendChild(playerButton(row, yt));
  const date = stampDate(row);
  if (date) card.appendChild(dateLine(date));
  return card;
}

// A base address without its trailing slashes, so that a path can follow it.
function linkBase(address) {
  return String(address).replace(/\/+$/, '');
}
