// Chat screen: the one owner of the chat screen's elements (bar, subtitle, menu, key box,
// message list, deep-mode bar, the composer's text field and send button) and of its state (the
// open chat, the pending private answers, the community run going, a call waiting for a key).
// Other folders change the screen through the operations exported here; the folders whose
// fragments sit inside it (render's preview, the model picker, the composer's parts) keep their
// own elements. publish puts the state that device code and the tests read on window.

import { anyPending, cur, pendingDial, running } from './state.js';
import { publishLive } from '../publish.js';

export {
  clearComposer, composerDraft, composerText, focusComposer, growComposer, insertInComposer,
  sendIcon, sendStops, setComposerPlaceholder, setComposerText, setRunning, setSendListening,
  updBtn,
} from './composer.js';
export { onChatControl } from './controls.js';
export {
  focusChatName, setChatHeader, setDialLabel, setMenuText, setModeSwitches, setSub, showMenuItem,
} from './header.js';
export { cardError, keyField, maskedField, prefillField, saveOnEnter } from './key-card.js';
export { closeMenu, menuButton, wireMenu } from './menu.js';
export {
  cur, markRunning, openChatPending, pendingDial, pendingLabel, pendingOf, setCur, setPending,
  setPendingDial,
} from './state.js';
export {
  cardField, cardHolds, cardShown, chatScreenShown, messageList, messagesVisible, showCard,
  showMessages,
} from './view.js';

publishLive({
  cur: () => cur, busy: anyPending, running: () => running, pendingDial: () => pendingDial,
});
