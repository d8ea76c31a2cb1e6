/* Carrying out an action pair through the bridge: systemAction reads a status word as a line;
   resolveDevice first resolves a number (from what was said, the page's contacts or the
   device's) or an app name (from the device's app list and the aliases). Every outcome is a
   line; nothing is thrown. */

import { contacts } from '../chat/index.js';
import { nativeAction } from '../voice/index.js';
import { APP_ALIASES } from './tables.js';

const NOT_DONE = 'אנדרואיד לא השלים את הפעולה. בדוק שההרשאה פעילה ושהמכשיר תומך בה.';
const STATUS_LINES = {
  writePermission: 'אפשר שינוי הגדרות מערכת וחזור על פקודת הבהירות.',
  enable: 'כדי להפעיל פקודות מסך, פתח הרשאות ← נגישות והפעל את Vezizov AI · פקודות מסך.',
};

const PHONE_CHARS = /^[+\d()\s-]+$/;
const VALID_NUMBER = /^\+?\d{2,15}$/;

export function systemAction(key, ok) {
  const answer = nativeAction(key);
  if (answer === 'ok') return ok;
  return Object.prototype.hasOwnProperty.call(STATUS_LINES, answer) ? STATUS_LINES[answer] : NOT_DONE;
}

function parsedAnswer(action) {
  try {
    return { value: JSON.parse(nativeAction(action)) };
  } catch (_) {
    return null;
  }
}

function digitsOf(s) {
  return String(s).replace(/[^\d+]/g, '');
}

/* ---------- calls ---------- */

// The numbers a name stands for: the page's contacts of that name and the device's answer.
function numbersOf(name) {
  const wanted = name.toLocaleLowerCase();
  const found = contacts().filter(c => c.name.toLocaleLowerCase() === wanted).map(c => c.phone);
  const device = parsedAnswer('contacts:' + name);
  if (device && Array.isArray(device.value)) found.push(...device.value.map(String));
  return [...new Set(found.map(digitsOf).filter(n => n !== ''))];
}

// Whether `value` is a number as said, or a name some contact (the page's or the device's) has.
export function reachable(value) {
  return PHONE_CHARS.test(value) || numbersOf(value).length > 0;
}

function callNumber(value) {
  let number = digitsOf(value);
  if (!PHONE_CHARS.test(value)) {
    const numbers = numbersOf(value);
    if (!numbers.length) return 'איש הקשר לא נמצא. בדוק הרשאת אנשי קשר או אמור את המספר.';
    if (numbers.length > 1) return 'יש כמה מספרים לאיש הקשר. אמור או הקלד את המספר הרצוי.';
    number = numbers[0];
  }
  if (!VALID_NUMBER.test(number)) return 'מספר הטלפון לא זוהה.';
  if (!window.confirm('להתקשר אל ' + value + ' (' + number + ')?')) return 'החיוג בוטל.';
  if (nativeAction('call:' + number) === 'ok') return 'החיוג התחיל.';
  return systemAction('dial:' + number, 'המספר הועבר לחייגן. לחץ על חיוג כדי להתקשר.');
}

/* ---------- apps ---------- */

// The package ids of the device's apps that `name` names (by label, id or alias); null when the
// device gives no app list.
export function appsNamed(name) {
  const list = parsedAnswer('listApps');
  if (!list) return null;
  const term = String(name).trim().toLowerCase();
  const alias = Object.prototype.hasOwnProperty.call(APP_ALIASES, term) ? APP_ALIASES[term] : null;
  const ids = new Set();
  for (const app of Array.isArray(list.value) ? list.value : []) {
    if (!Array.isArray(app)) continue;
    const label = String(app[0] == null ? '' : app[0]).toLowerCase();
    const id = String(app[1] == null ? '' : app[1]);
    if (label === term || id === term || (alias !== null && id === alias)) ids.add(id);
  }
  return ids;
}

function appAction(key, name) {
  const ids = appsNamed(name);
  if (!ids) return 'רשימת האפליקציות אינה זמינה.';
  if (ids.size !== 1) return 'לא נמצאה אפליקציה אחת בשם ' + name + '. נסה את השם המופיע במסך הבית.';
  const id = [...ids][0];
  if (key === 'app') return systemAction('launch:' + id, 'האפליקציה נפתחה.');
  return systemAction('remove:' + id, 'בדוק את שם האפליקציה ואשר את ההסרה במסך אנדרואיד.');
}

export function resolveDevice(action) {
  if (!action) return null;
  if (action.key === 'phone') return callNumber(action.value);
  if (action.key === 'app' || action.key === 'uninstall') return appAction(action.key, action.value);
  return systemAction(action.key, action.value);
}
