/* Sending what the composer holds: the routing of send() to the community, a contact, a phone
   command or the private exchange, and the send button's click (stop, dictate or send). */

import {
  clearComposer, composerText, cur, pendingOf, sendIcon, sendStops, setSub, updBtn,
} from '../chat-screen/index.js';
import { runGroup, stopRun } from '../community/index.js';
import { clearAtt, pendingAtt, takeLongPress } from '../composer/index.js';
import { BOTS, takesDocuments } from '../gateway/index.js';
import { bubble, isolate, note, scrollToEnd } from '../render/index.js';
import { STORE_KEYS, appendMessage, newUserMessage, saveHist, store } from '../store/index.js';
import { isContact, sendToContact } from './contacts.js';
import { sendPrivate, stopAnswer } from './exchange.js';
import { idle } from './modes.js';
import { isBotChat } from './state.js';
import { commandLine, dictate } from './hooks.js';

const NO_DOCUMENTS_NOTE = ' לא יכול לקרוא קובצי PDF. ההודעה נשארה בתיבה: הסר את הקובץ או שלח אותו לבוט אחר.';
const STILL_PENDING_NOTE = 'עדיין ממתין לתשובה הקודמת. ההודעה נשארה בתיבה, שלח אותה כשהתשובה תגיע.';

// Empties the composer and its stored draft and drops the pending attachment.
function emptyComposer() {
  clearComposer();
  store.set(STORE_KEYS.draft(cur), '');
  clearAtt();
}

export function send() {
  const text = composerText();
  const att = pendingAtt;
  if (!text && !att) return;
  if (cur === 'community') {
    emptyComposer();
    sendCommunity(text, att);
  } else if (isContact(cur)) {
    emptyComposer();
    sendToContact(text, att);
  } else if (isBotChat(cur)) {
    sendBot(text, att);
  }
  updBtn();
}

function sendCommunity(text, att) {
  const m = newUserMessage(text, att, 'קובץ מצורף');
  appendMessage('community', m);
  bubble(m);
  scrollToEnd();
  saveHist('community');
  runGroup();
}

// A phone command (a whole message, where a device carries it out) is answered locally; anything
// else goes to the bot, unless this chat's previous answer is still on its way or the bot's service cannot read the attached document: then the text
// and the attachment stay in the composer.
function sendBot(text, att) {
  const answer = att ? null : commandLine(text);
  if (answer) {
    emptyComposer();
    keepDeviceAnswer(text, answer);
    return;
  }
  if (pendingOf(cur)) {
    note(STILL_PENDING_NOTE);
    return;
  }
  if (att && att.kind === 'file' && !takesDocuments(cur)) {
    note(isolate(BOTS[cur].n) + NO_DOCUMENTS_NOTE);
    return;
  }
  emptyComposer();
  sendPrivate(text, att);
}

function keepDeviceAnswer(text, answer) {
  const k = cur;
  const pair = [{ r: 'user', text: text, t: Date.now() }, { r: 'bot', text: String(answer), t: Date.now() }];
  for (const m of pair) {
    appendMessage(k, m);
    bubble(m);
  }
  saveHist(k);
  scrollToEnd();
}

// The send button: nothing more after a long press (it started a call); stops a community run
// when its icon is the stop square; dictates when it shows the microphone with nothing to send;
// else sends.
export function sendClick() {
  if (takeLongPress()) return;
  if (sendIcon() === 'i-mic' && !pendingAtt) {
    dictate();
    return;
  }
  if (sendStops() && cur !== 'community') {
    stopAnswer();
    return;
  }
  if (sendStops()) {
    stopRun();
    updBtn();
    setSub(idle(), false);
    return;
  }
  send();
}
