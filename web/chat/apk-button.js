/* The package builder's button: apkClick gives the handler of a code box's "הורד APK" button. */

import { buildApk } from '../apk/index.js';
import { cur } from '../chat-screen/index.js';
import { failureText } from '../failure-text.js';
import { dlFile, errMsg, fname, isolate, note, titleOf } from '../render/index.js';
import { APK_NEEDS_DEEP_NOTE, isDeep } from './modes.js';
import { signingIdentity } from './signing.js';

const APK_BUILDING = 'בונה APK...';
const APK_DONE = 'ה-APK הורד. כדי להתקין: פתח את הקובץ ואשר התקנה ממקור לא מוכר.';
const APK_NEW_IDENTITY = 'נוצרה זהות חתימה חדשה לאפליקציות שלך. כדי לעדכן אותן גם ממחשב אחר, ייצא אותה לקובץ מכרטיס המפתח ושמור אותו במקום בטוח.';
const APK_FAILED = 'יצירת ה-APK נכשלה: ';
const APK_TYPE = 'application/vnd.android.package-archive';
// Long enough for the new label to be painted before the build holds the thread.
const APK_PAINT_MS = 40;

// The handler for the HTML `html`; called with its button on each click, it resolves once the
// button is back. Only the open chat's deep mode is required. The kept signing identity signs;
// the first build makes and keeps one.
export function apkClick(html) {
  return async function (button) {
    if (!isDeep(cur)) {
      note(APK_NEEDS_DEEP_NOTE);
      return;
    }
    const label = Array.from(button.childNodes);
    button.textContent = APK_BUILDING;
    button.disabled = true;
    try {
      await new Promise((resolve) => setTimeout(resolve, APK_PAINT_MS));
      const { made } = await signingIdentity();
      const title = titleOf(html);
      dlFile(new Blob([buildApk(html, title)], { type: APK_TYPE }), fname(title) + '.apk');
      if (made) note(APK_NEW_IDENTITY);
      note(APK_DONE);
    } catch (e) {
      errMsg(APK_FAILED + isolate(failureText(e)));
    } finally {
      button.replaceChildren(...label);
      button.disabled = false;
    }
  };
}
