// Avatars: IMG, the image file of each bot, COL, its colour, and gav, the group avatar of the four.

import { escapeAttr } from './dom.js';

/* ---------- bot images ---------- */

// Served beside the page; 180 x 180 tiles shown cropped to circles.
export const IMG = {
  gemini: 'gemini.png',
  claude: 'claude.png',
  gpt: 'gpt.png',
  grok: 'grok.png',
};

// The colour of each bot's sender line in the community.
export const COL = {
  gemini: '#7aa7ff',
  claude: '#ff9b7a',
  gpt: '#5ee0a0',
  grok: '#ff8fc4',
};

/* ---------- group avatar ---------- */

// Markup of a round sz-pixel square holding the four bot images in a 2 x 2 grid, in key order.
// The grid follows the reading direction of its container, so it is mirrored between the
// right-to-left home list and the left-to-right chat bar.
export function gav(sz) {
  const px = Math.max(0, Number(sz) || 0);
  let cells = '';
  for (const k in IMG) cells += '<img src="' + escapeAttr(IMG[k]) + '" alt="">';
  return '<div class="gav" style="width:' + px + 'px;height:' + px + 'px">' + cells + '</div>';
}
