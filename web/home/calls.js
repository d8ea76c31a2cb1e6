// The calls tab: a dial button over a call log made of the Gemini conversation, newest first.

import { openChat } from '../chat/index.js';
import { BOTS } from '../gateway/index.js';
import { isolate } from '../render/index.js';
import { spriteIcon } from '../shell/index.js';
import { recentHist, storedText } from '../store/index.js';
import { stampOf } from './chats.js';
import { featureButton, homeBotAvatar, homeHint, homeRow } from './rows.js';
import { dialGemini } from '../voice/index.js';

const CALL_LOG_ROWS = 60;
const CALL_LINE_CHARS = 40;

function callRow(m) {
  const out = m.r === 'user';
  const words = Array.from(storedText(m)).slice(0, CALL_LINE_CHARS).join('');
  return homeRow({
    avatar: homeBotAvatar('gemini', 52),
    name: BOTS.gemini.n,
    icon: spriteIcon('i-tel', out ? '#53bdeb' : '#8696a0'),
    line: (out ? 'יוצא • ' : 'נכנס • ') + isolate(words),
    stamp: stampOf(m),
    open: () => openChat('gemini'),
  });
}

export function renderCalls(parent) {
  featureButton(parent, 'חיוג לגימיני', dialGemini);
  const log = recentHist('gemini', CALL_LOG_ROWS);
  if (!log.length) {
    homeHint(parent, 'אין עדיין היסטוריית שיחות עם גימיני');
    return;
  }
  for (const m of log.reverse()) parent.appendChild(callRow(m));
}
