// The setup dialog: opened from the home screen's permissions button (and once at the first
// start), it asks the browser for the microphone, camera and notification permissions, reports
// their states in Hebrew with advice for the system it runs on, and offers the Google sign-in.
// Provides wireSetup (which wires the sign-in dialog too) and offerSetupOnce.

import { showStorageUse } from '../backup/index.js';
import { failureText } from '../failure-text.js';
import { onPermissionsButton } from '../home/index.js';
import { $, markOpened } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { googleConnect, wireSignIn } from './connect.js';
import { osName } from './os-name.js';

/* ---------- permission requests ---------- */

// The browser's notification answer words, as the user reads them.
const NOTIFY_STATES = {
  granted: 'התראות: מאושרות.',
  denied: 'התראות: חסומות. אפשר להתיר אותן בהגדרות האתר בדפדפן.',
  default: 'התראות: לא התקבלה החלטה. אפשר לבקש שוב.',
};

function refused() {
  return 'ההרשאה לא התקבלה. בדוק את הגדרות הפרטיות של ' + osName() + ' ושל הדפדפן: ';
}

function setSetupStatus(text) {
  $('settingsStatus').textContent = text;
}

// Asks for a capture stream of one kind and releases it at once: only the grant matters.
async function requestCapture(constraints) {
  try {
    const stream = await navigator.mediaDevices.getUserMedia(constraints);
    stream.getTracks().forEach((track) => track.stop());
    setSetupStatus('ההרשאה אושרה');
  } catch (err) {
    setSetupStatus(refused() + failureText(err));
  }
}

async function requestNotifications() {
  try {
    const answer = await Notification.requestPermission();
    setSetupStatus(Object.prototype.hasOwnProperty.call(NOTIFY_STATES, answer)
      ? NOTIFY_STATES[answer] : 'התראות: ' + answer);
  } catch (err) {
    setSetupStatus(refused() + failureText(err));
  }
}

const SETUP_ACTIONS = {
  permissions: () => requestCapture({ audio: true }),
  camera: () => requestCapture({ video: true }),
  notify: requestNotifications,
  // The setup dialog stays open under the sign-in dialog.
  google: googleConnect,
};

/* ---------- wiring ---------- */

function openSetup() {
  if ($('setup').open) return;
  showStorageUse();
  $('setup').showModal();
  markOpened();
}

export function wireSetup() {
  onPermissionsButton(openSetup);
  wireSignIn();
  $('finishSetup').addEventListener('click', () => $('setup').close());
  for (const [action, run] of Object.entries(SETUP_ACTIONS)) {
    $('setup').querySelector(`[data-action="${action}"]`).addEventListener('click', run);
  }
}

// The flag is stored before the dialog opens, so it is offered once whatever the user does in it.
export function offerSetupOnce() {
  if (store.get(STORE_KEYS.setupOffered, false) === true) return;
  store.set(STORE_KEYS.setupOffered, true);
  openSetup();
}
