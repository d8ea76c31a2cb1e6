// Chat: opening a chat, its modes, key card, sending and the private exchange; contacts.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { setRunning, setSub, updBtn } from '../chat-screen/index.js';
import { apkClick } from './apk-button.js';
import { contactAv, contactOf, contacts, isContact, sendToContact } from './contacts.js';
import { back } from './controls.js';
import { sendPrivate, slimHist } from './exchange.js';
import { showKey } from './keycard.js';
import { showChat } from './messages.js';
import { idle, isApk, isDeep, refreshDeep, toggleApk, toggleDeep } from './modes.js';
import { openChat } from './open.js';
import { send } from './send.js';
import { publish } from '../publish.js';

export {
  CONTACT_PREFIX, addContact, contactAv, contactOf, contacts, isContact, linkBase, messengerHost,
  messengerUnsetLine,
} from './contacts.js';
export { wireChat } from './controls.js';
export { SLIM_KEEP, slimHist } from './exchange.js';
export { answerCommandsWith, dictateWith, onKeySaved } from './hooks.js';
export { showKey } from './keycard.js';
export { openChat, openChatAt } from './open.js';
export { isBotChat } from './state.js';

publish({
  apkClick, contactAv, contactOf, contacts, isContact, sendToContact, back, sendPrivate,
  slimHist, showKey, idle, isApk, isDeep, refreshDeep, setSub, toggleApk, toggleDeep, openChat,
  showChat, send, setRunning, updBtn,
});
