/* Deep mode and APK mode per bot, the idle subtitle (idle) and the switches that show them. */

import {
  cur, openChatPending, pendingLabel, setMenuText, setModeSwitches, setSub,
} from '../chat-screen/index.js';
import { partsText } from '../community/index.js';
import { isolate, note } from '../render/index.js';
import { STORE_KEYS, store } from '../store/index.js';
import { contactOf, isContact } from './contacts.js';
import { isBotChat } from './state.js';

const DEEP_ON_NOTE = 'מצב מעמיק הופעל: הדגם יבחן את הבקשה מכל הכיוונים ויחשוב זמן רב יותר, אז התשובות יהיו מפורטות ויגיעו לאט יותר.';
const DEEP_OFF_NOTE = 'מצב מעמיק כובה.';
export const APK_NEEDS_DEEP_NOTE = 'יצירת APK עובדת רק במצב מעמיק. הפעל קודם את מצב מעמיק.';
const APK_ON_NOTE = 'מצב יצירת APK הופעל: הבוט יכתוב אפליקציה כקובץ HTML ותקבל כפתור הורדת APK בהודעה. בניית ה-APK עצמה נעשית אצלך במכשיר ולא צורכת מכסה.';
const APK_OFF_NOTE = 'מצב יצירת APK כובה.';

export function isDeep(k) {
  return !!store.get(STORE_KEYS.deep(k), false);
}

export function isApk(k) {
  return isDeep(k) && !!store.get(STORE_KEYS.apk(k), false);
}

// What the subtitle shows while nothing is pending in the open chat.
export function idle() {
  if (cur === 'community') return partsText();
  if (isContact(cur)) {
    const c = contactOf(cur);
    return c ? isolate(c.phone) : '';
  }
  if (isApk(cur)) return 'מצב מעמיק + יצירת APK פעיל';
  if (isDeep(cur)) return 'מצב מעמיק פעיל';
  return 'מחובר';
}

export function refreshDeep() {
  const deep = isDeep(cur);
  const apk = isApk(cur);
  setModeSwitches(deep, apk);
  setMenuText('deep', deep ? 'מצב מעמיק: פעיל (לחץ לכיבוי)' : 'מצב מעמיק: כבוי (לחץ להפעלה)');
  setMenuText('apk', apk ? 'יצירת APK: פעיל (לחץ לכיבוי)' : 'יצירת APK: כבוי (דורש מצב מעמיק)');
  // The pending exchange owns the subtitle of its own chat; every other chat shows its idle text.
  if (openChatPending()) setSub(pendingLabel(), true);
  else setSub(idle(), false);
}

export function toggleDeep() {
  if (!isBotChat(cur)) return;
  const on = !isDeep(cur);
  store.set(STORE_KEYS.deep(cur), on);
  if (!on) store.set(STORE_KEYS.apk(cur), false);
  refreshDeep();
  note(on ? DEEP_ON_NOTE : DEEP_OFF_NOTE);
}

export function toggleApk() {
  if (!isBotChat(cur)) return;
  if (!isDeep(cur)) {
    note(APK_NEEDS_DEEP_NOTE);
    return;
  }
  const on = !store.get(STORE_KEYS.apk(cur), false);
  store.set(STORE_KEYS.apk(cur), on);
  refreshDeep();
  note(on ? APK_ON_NOTE : APK_OFF_NOTE);
}
