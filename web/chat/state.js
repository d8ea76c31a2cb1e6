/* Page-wide state of the chat screen and the mode prompts of a private exchange.
   cur: the chat last opened (null before the first opening; back does not clear it).
   busy: a private answer is pending (one at a time in the whole page).
   running / runId: the community run is going / the number of the current run; raising runId
   stops a run. */

var cur = null;
var busy = false;
var running = false;
var runId = 0;

// Sent as system prompt with every private question.
const HTML_HINT = 'כשהמשתמש מבקש ליצור דף, אתר, אפליקציה, משחק או כלי, החזר קובץ HTML יחיד ושלם (CSS ו-JS בתוכו) בתוך בלוק קוד ```html אחד, כדי שיוכל להוריד אותו.';

// Added by the gateway in deep mode.
const DEEP = 'מצב מעמיק: אל תמהר. לפני שאתה עונה, חשוב לעומק ובחן את הבקשה מכל הכיוונים האפשריים: נתח מה בדיוק נדרש, שקול כמה גישות חלופיות, הערך את החוזקות והחולשות של כל אחת, בדוק את עצמך ותקן טעויות. אם הבקשה היא ליצירה (קוד, טקסט, רעיון, עיצוב, תוכנית ועוד), פתח בניתוח מפורט של הכיוונים, השיקולים וההחלטה שלך, ואז הצג תחת הכותרת "התוצאה" את התוצאה הטובה, המלאה והמדויקת ביותר שאפשר. אם זו שאלה, תן תשובה מעמיקה, מסודרת ומבוססת.';

// Added by the gateway in APK mode.
const APK_PROMPT = 'צור את האפליקציה כקובץ HTML יחיד בבלוק ```html אחד: מותאם לנייד ולמסך מלא ב-WebView, כל ה-CSS וה-JS בפנים, בלי קבצים חיצוניים, בלי alert/confirm, נתונים ב-localStorage, שם האפליקציה בתג title.';

function isBotChat(k) {
  return typeof k === 'string' && Object.prototype.hasOwnProperty.call(BOTS, k);
}
