/* Sending what the composer holds: the routing of send() to the community, a contact, a phone
   command or the private exchange, and the send button's click (stop, dictate or send). */

import {
  clearComposer, composerText, cur, pendingOf, sendIcon, sendStops, setSub, updBtn,
} from '../chat-screen/index.js';
import { runGroup, stopRun } from '../community/index.js';
import { clearAtt, pendingAtt, takeLongPress } from '../composer/index.js';
import { BOTS, sendableImage, takesDocuments, takesImage } from '../gateway/index.js';
import { bubble, isolate, note, scrollToEnd } from '../render/index.js';
import { STORE_KEYS, appendMessage, newUserMessage, saveHist, store } from '../store/index.js';
import { isContact, sendToContact } from './contacts.js';
import { dropEdited } from './edit.js';
import { sendPrivate, stopAnswer } from './exchange.js';
import { showChat } from './messages.js';
import { idle } from './modes.js';
import { isBotChat } from './state.js';
import { commandLine, dictate } from './hooks.js';

const NO_DOCUMENTS_NOTE = ' לא יכול לקרוא קובצי PDF. ההודעה נשארה בתיבה: הסר את הקובץ או שלח אותו לבוט אחר.';
const STILL_PENDING_NOTE = 'עדיין ממתין לתשובה הקודמת. ההודעה נשארה בתיבה, שלח אותה כשהתשובה תגיע.';
const UNREADABLE_IMAGE_NOTE = ', והדפדפן לא הצליח לקרוא את התמונה כדי להמיר אותה ל-PNG. ההודעה נשארה בתיבה: הסר את התמונה או צרף תמונה מסוג אחר.';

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
// else goes to the bot, unless this chat's previous answer is still on its way, the bot's service
// cannot read the attached document, or the attached image is of a type the service does not
// take and the browser cannot convert: then the text and the attachment stay in the composer.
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
  if (att && att.kind === 'image' && !takesImage(cur, att.mime)) {
    sendConverted(text, att);
    return;
  }
  sendNow(text, att);
}

// The request carries the image as PNG (converted once, kept for the request); the check comes
// first so that an image no canvas can read is refused before anything is sent.
function sendConverted(text, att) {
  const k = cur;
  sendableImage(k, att).then(() => {
    if (cur === k && pendingAtt === att && !pendingOf(k)) sendNow(text, att);
  }, () => {
    if (cur === k) note(isolate(BOTS[k].n) + ' לא מקבל תמונות מסוג ' + isolate(att.mime) + UNREADABLE_IMAGE_NOTE);
  });
}

// Sends to the open bot chat; a question being edited gives way to this one, with its answer.
function sendNow(text, att) {
  const k = cur;
  emptyComposer();
  if (dropEdited(k)) showChat();
  sendPrivate(text, att);
  updBtn();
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
