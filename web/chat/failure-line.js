/* What a failed private answer says: a Hebrew line naming what happened, then the service's own
   words (isolated, on a line of their own) when it gave any. */

import { failureText } from '../failure-text.js';
import { isolate } from '../render/index.js';

// A failure that happened before any answer came: the browser lost the connection.
export function isOffline(e) {
  return !!e && e.status === undefined && !e.refused && (e instanceof TypeError || !navigator.onLine);
}

function headline(e) {
  if (e.refused) return 'השירות סירב לענות על השאלה.';
  if (isOffline(e)) return 'אין חיבור לאינטרנט. אשלח שוב כשהחיבור יחזור.';
  const s = e.status;
  if (s === 401 || s === 403) return 'המפתח נדחה (' + s + '): בדוק את מפתח ה-API בהגדרות.';
  if (s === 429) {
    return typeof e.retryAfter === 'number'
      ? 'יותר מדי בקשות: השירות מבקש לחכות ' + e.retryAfter + " שנ' לפני שתנסה שוב."
      : 'יותר מדי בקשות או שהמכסה נגמרה: נסה שוב מאוחר יותר.';
  }
  if (s === 404) return 'הדגם לא נמצא (404): בחר דגם אחר בתפריט.';
  if (typeof s === 'number' && s >= 500) return 'השירות נכשל (' + s + '): נסה שוב בעוד רגע.';
  if (typeof s === 'number') return 'השירות דחה את הבקשה (' + s + ').';
  return 'לא הגיעה תשובה.';
}

// The service's words, when they say more than the status number the line already names.
// The browser's own words for a lost connection are English and say nothing more.
function serviceWords(e) {
  if (isOffline(e)) return '';
  const words = e.refused && !e.message ? '' : failureText(e);
  if (e.refused) return words;
  return words && words !== String(e.status) ? words : '';
}

// The error line of a failed answer: headline, and the service's words isolated below it.
export function failureLine(e) {
  const err = e || new Error('');
  const words = serviceWords(err);
  return headline(err) + (words ? '\n' + isolate(words) : '');
}
