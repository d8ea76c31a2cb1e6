/* Showing the open chat's messages in place of a key card (showChat), under the banner that says
   where its messages go. The community shows its own. */

import { cur, showMessages, updBtn } from '../chat-screen/index.js';
import { showCommunity } from '../community/index.js';
import { BOTS, hasKey } from '../gateway/index.js';
import { drawHistory, jumpToEnd } from '../render/index.js';
import { isContact } from './contacts.js';
import { showPendingAnswer } from './exchange.js';
import { isBotChat } from './state.js';

const CONTACT_BANNER = 'הודעה שתשלח כאן תיפתח בVezizov האמיתי של המכשיר שלך, מוכנה לשליחה למספר שהזנת.';

function botBanner(k) {
  return 'ההודעות נשלחות ישירות אל ' + BOTS[k].n + ' באמצעות מפתח ה-API שלך. המפתח וההיסטוריה נשמרים רק במכשיר שלך.';
}

// Whether the open chat shows its messages rather than a key card.
export function showsMessages() {
  return !isBotChat(cur) || hasKey(cur);
}

export function showChat() {
  if (cur === 'community') {
    showCommunity();
    return;
  }
  showMessages(isBotChat(cur));
  drawHistory(cur, isContact(cur) ? CONTACT_BANNER : botBanner(cur));
  // A chat whose answer is on its way shows it as far as it has come.
  showPendingAnswer();
  jumpToEnd();
  updBtn();
}
