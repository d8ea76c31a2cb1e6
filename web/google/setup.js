// The setup dialog: opened from the home screen's permissions button (and once at the first
// start), it asks the browser for the microphone, camera and notification permissions and offers
// the Google sign-in. Provides wireSetup and offerSetupOnce.

import { failureText } from '../failure-text.js';
import { onPermissionsButton } from '../home/index.js';
import { $ } from '../shell/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { googleConnect } from './connect.js';

/* ---------- permission requests ---------- */

const SETUP_REFUSED = 'ההרשאה לא התקבלה. בדוק הגדרות פרטיות ב-Windows ובדפדפן: ';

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
    setSetupStatus(SETUP_REFUSED + failureText(err));
  }
}

async function requestNotifications() {
  try {
    const answer = await Notification.requestPermission();
    setSetupStatus('התראות: ' + answer);
  } catch (err) {
    setSetupStatus(SETUP_REFUSED + failureText(err));
  }
}

const SETUP_ACTIONS = {
  permissions: () => requestCapture({ audio: true }),
  camera: () => requestCapture({ video: true }),
  notify: requestNotifications,
  // The dialog stays open behind the sign-in.
  google: googleConnect,
};

/* ---------- wiring ---------- */

export function wireSetup() {
  onPermissionsButton(() => { if (!$('setup').open) $('setup').showModal(); });
  $('finishSetup').addEventListener('click', () => $('setup').close());
  for (const [action, run] of Object.entries(SETUP_ACTIONS)) {
    $('setup').querySelector(`[data-action="${action}"]`).addEventListener('click', run);
  }
}

// The flag is stored before the dialog opens, so it is offered once whatever the user does in it.
export function offerSetupOnce() {
  if (store.get(STORE_KEYS.setupOffered, false) === true) return;
  store.set(STORE_KEYS.setupOffered, true);
  $('setup').showModal();
}
