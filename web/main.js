// Start-up of the page, run last: every subsystem attaches its handlers, then the page applies
// the stored theme, renders the chat list, shows home, reopens the last chat if it still exists
// and offers the setup dialog once per browser profile.

import { onSettingsTaken, wireBackup } from './backup/index.js';
import { contactOf, isContact, openChat, wireChat } from './chat/index.js';
import { wireComposer } from './composer/index.js';
import { offerSetupOnce, wireMail, wireSetup } from './google/index.js';
import { applyTheme, renderList, wireHome } from './home/index.js';
import { wireModels } from './models/index.js';
import { wirePhone } from './phone/index.js';
import { wirePreview } from './render/index.js';
import { IMG, show, wireShell } from './shell/index.js';
import { STORE_KEYS, openHistories, store } from './store/index.js';
import { wireVoice } from './voice/index.js';
import { publish } from './publish.js';
import { SETTINGS } from './settings.js';

/* ---------- steps ---------- */

function wirePage() {
  wireShell();
  wireHome();
  wireChat();
  wireComposer();
  wirePreview();
  wireModels();
  wireVoice();
  wirePhone();
  wireSetup();
  wireBackup();
  onSettingsTaken(() => applyTheme(store.get(STORE_KEYS.theme, 'dark')));
  wireMail();
}

// The stored last chat when it can still be opened: a bot, the community, or a contact that
// still exists. Anything else (a deleted contact, an unreadable value) opens nothing.
function lastChatToReopen() {
  const id = store.get(STORE_KEYS.lastChat, null);
  if (typeof id !== 'string') return null;
  if (Object.prototype.hasOwnProperty.call(IMG, id) || id === 'community') return id;
  return isContact(id) && contactOf(id) ? id : null;
}

/* ---------- start ---------- */

function startPage() {
  wirePage();
  applyTheme(store.get(STORE_KEYS.theme, 'dark'));
  renderList();
  show('home');
  const last = lastChatToReopen();
  if (last) openChat(last);
  offerSetupOnce();
  // The stored histories arrive after the first paint; each chat they change is drawn again.
  openHistories().catch(() => {});
}

publish({ SETTINGS, startPage });
startPage();
