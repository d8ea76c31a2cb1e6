/* parsePhoneCommand: a short Hebrew command to an action pair { key, value }, or null when the
   text is no command. The text is normalised once (wake phrase, politeness, command marker,
   final punctuation), then the rules are tried in order and the first that matches wins. For a
   bridge action the value is the line to show on success; for phone, app and uninstall it is
   the number or name as said. */

import { commandSettings, screenActions } from './tables.js';

/* ---------- normalisation ---------- */

const WAKE = /^(?:(?:היי |הי )?(?:גימיני בוט|גימיני|ג׳מיני|בוט)[,، ]+)?/;
const POLITE = /^(?:בבקשה |תוכל |אתה יכול )/;
const MARKER = /^(?:פקודת טלפון|פקודה לטלפון|בצע פקודה)\s*[:־-]?\s*/;
const FINAL_PUNCT = /[?!.]+$/;

export function normaliseCommand(input) {
  return String(input == null ? '' : input)
    .trim()
    .replace(WAKE, '')
    .replace(POLITE, '')
    .replace(MARKER, '')
    .replace(FINAL_PUNCT, '')
    .trim();
}

/* ---------- patterns ---------- */

// The level's digits are the whole run before the end: no digit may stand right before them.
const BRIGHTNESS = /בהירות.*?(?<!\d)(100|[0-9]{1,2})\s*(?:%|אחוז(?:ים)?)?$/;
const TIMER = /טיימר\s+(?:של\s+|ל[־-]?\s*)?(\d+)\s*(דקות|שניות|שעות|דקה|שנייה|שעה)/;
const VOLUME = /(?:ווליום|עוצמ(?:ת|ה)|עוצמת (?:הקול|קול)|קול|מדיה).*?(?<!\d)(\d{1,3})\s*(?:%|אחוז(?:ים)?)?$/;
const MUTE = /^(?:ת?השתק|השתקה|השתקת (?:הקול|מדיה))/;
const MEDIA_WORD = /(?:ווליום|קול|עוצמ|מדיה)/;
const LOUDER = /תגביר|הגבר|הגבה|תעלה|העלה|חזק יותר/;
const QUIETER = /תחליש|החלש|הנמך|תנמיך|תוריד|הורד/;
const TAP = /^(?:לחץ|תלחץ|הקש|תקיש)\s+(?:על\s+)?(.{1,100})$/;
const TYPE = /^(?:הקלד|תקליד)\s+(.{1,500})$/;
const DELETE_FILE = /^(?:ת?מחק|מחיקת) (?:את ה|ה)?קובץ(?:ים)?(?:\s|$)/;
const ANSWER = /^(?:ענה|תענה|קבל) (?:ל|את )?(?:ה)?שיחה/;
const HANG_UP = /^(?:נתק|תנתק|סיים|תסיים)(?: את)?(?: ה)?שיחה|^(?:נתק|תנתק|נתק שיחה|סיים שיחה)$/;
const DIALLER = /^(?:פתח|תפתח|הצג) (?:את )?(?:החייגן|חייגן|שיחות|הטלפון|יומן שיחות)$/;
const CALL = /^(?:התקשר|תתקשר|חייג|תחייג)\s+(?:אל\s+|ל[־-]?\s*)?(?:מספר\s+)?(.+)$/;
const CAMERA = /^(?:פתח|תפתח|הפעל) (?:את )?(?:ה)?מצלמה$/;
const TIMER_SCREEN = /^(?:פתח|הפעל|תפתח) (?:את )?(?:ה)?טיימר$/;
const SETTINGS_VERB = /^(?:הגדרות|פתח|תפתח|כנס|עבור|הפעל|כבה|הדלק|שנה)/;
const UNINSTALL = /^(?:הסר|תסיר|מחק|תמחק)\s+(?:את\s+)?(?:האפליקציה|אפליקציה|יישום|היישום)\s+(.+)$/;
const OPEN_APP = /^(?:פתח|תפתח|הפעל)\s+(?:את\s+)?(?:(?:האפליקציה|אפליקציה)\s+)?(.+)$/;

const MAX_TIMER_SECONDS = 86400;

function pair(key, value) {
  return { key: key, value: value };
}

/* ---------- rules, in order ---------- */

function brightness(t) {
  const m = BRIGHTNESS.exec(t);
  if (!m) return null;
  return pair('brightness:' + parseInt(m[1], 10), 'בהירות המסך הוגדרה ל־' + m[1] + '%.');
}

function timer(t) {
  const m = TIMER.exec(t);
  if (!m) return null;
  const unit = m[2].startsWith('דק') ? 60 : m[2].startsWith('שע') ? 3600 : 1;
  const seconds = Number(m[1]) * unit;
  if (!(seconds > 0 && seconds <= MAX_TIMER_SECONDS)) return null;
  return pair('timer:' + seconds, 'בקשת הטיימר נשלחה לאפליקציית השעון.');
}

function volume(t) {
  const m = VOLUME.exec(t);
  if (!m) return null;
  const n = parseInt(m[1], 10);
  return n <= 100 ? pair('volume:' + n, 'עוצמת המדיה כוונה ל־' + n + '%.') : null;
}

function mute(t) {
  return MUTE.test(t) ? pair('volume:0', 'המדיה הושתקה.') : null;
}

function louderOrQuieter(t) {
  if (!MEDIA_WORD.test(t)) return null;
  if (LOUDER.test(t)) return pair('louder', 'עוצמת המדיה הוגברה.');
  if (QUIETER.test(t)) return pair('quieter', 'עוצמת המדיה הונמכה.');
  return null;
}

function screenAction(t) {
  const name = Object.prototype.hasOwnProperty.call(screenActions, t) ? screenActions[t] : null;
  return name ? pair('screen:' + name, 'הפקודה הועברה למסך הפעיל.') : null;
}

function tap(t) {
  const m = TAP.exec(t);
  return m ? pair('screen:tap:' + m[1], 'מחפש את הכפתור במסך הקודם.') : null;
}

function type(t) {
  const m = TYPE.exec(t);
  return m ? pair('screen:type:' + m[1], 'הטקסט נשלח לשדה הפעיל במסך הקודם.') : null;
}

function fixed(re, key, line) {
  return (t) => (re.test(t) ? pair(key, line) : null);
}

function call(t) {
  const m = CALL.exec(t);
  return m ? pair('phone', m[1]) : null;
}

function settings(t) {
  if (!SETTINGS_VERB.test(t)) return null;
  for (const [re, key] of commandSettings) {
    if (re.test(t)) return pair(key, 'נפתח מסך ההגדרות המתאים.');
  }
  return t.includes('הגדרות') ? pair('settings', 'הגדרות הטלפון נפתחו.') : null;
}

function captured(re, key) {
  return (t) => {
    const m = re.exec(t);
    return m ? pair(key, m[1]) : null;
  };
}

const RULES = [
  brightness,
  timer,
  volume,
  mute,
  louderOrQuieter,
  screenAction,
  tap,
  type,
  fixed(DELETE_FILE, 'filePick', 'בחר את הקובץ. שמו יוצג לפני המחיקה.'),
  fixed(ANSWER, 'answer', 'נשלחה בקשת מענה למכשיר.'),
  fixed(HANG_UP, 'hangup', 'השיחה נותקה.'),
  fixed(DIALLER, 'calls', 'החייגן נפתח.'),
  call,
  fixed(CAMERA, 'camera', 'המצלמה נפתחה.'),
  fixed(TIMER_SCREEN, 'timer', 'מסך הטיימר נפתח.'),
  settings,
  captured(UNINSTALL, 'uninstall'),
  captured(OPEN_APP, 'app'),
];

export function parsePhoneCommand(input) {
  const t = normaliseCommand(input);
  for (const rule of RULES) {
    const found = rule(t);
    if (found) return found;
  }
  return null;
}
