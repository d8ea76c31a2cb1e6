// The user's own news sources as the host keeps them (/api/sources): the list, the check of an
// address before it is added, adding, renaming, reordering and removing. Every call answers
// { ok: true, data } or { ok: false, error: '<code>' } and never throws; problemText words a
// code in Hebrew.

const API = '/api/sources';

const PROBLEMS = {
  empty: 'יש להזין כתובת של אתר או של ערוץ RSS.',
  'not-url': 'זו אינה כתובת אינטרנט. יש להזין כתובת מלאה, למשל https://example.com/feed.',
  scheme: 'אפשר להוסיף רק כתובות שמתחילות ב־http או ב־https.',
  'too-long': 'הכתובת ארוכה מדי: עד 2,048 תווים.',
  'too-many': 'אפשר לשמור עד 200 מקורות. יש להסיר מקור לפני שמוסיפים חדש.',
  duplicate: 'המקור הזה כבר נמצא ברשימה.',
  inside: 'זו כתובת ברשת הפנימית. אם המקור נמצא ברשת שלך, יש לסמן "מקור ברשת שלי" ולנסות שוב.',
  'no-feed': 'בכתובת הזו לא נמצא ערוץ RSS או Atom.',
  'too-large': 'התשובה מהכתובת גדולה מ־4MB, ולא נמצא בה ערוץ שאפשר לקרוא.',
  unreachable: 'לא התקבלה תשובה תקינה מהכתובת. כדאי לבדוק אותה ולנסות שוב.',
  'bad-title': 'יש לתת למקור שם של עד 200 תווים.',
  unsaved: 'לא ניתן היה לשמור את רשימת המקורות בתיקיית ההגדרות, ולכן דבר לא השתנה.',
};
const FAILED = 'הפעולה לא הצליחה. אפשר לנסות שוב.';

export function problemText(code) {
  return PROBLEMS[code] || FAILED;
}

async function call(method, path, body) {
  // The host takes a change only as JSON from this page, a removal included.
  const init = { method, headers: method === 'GET' ? {} : { 'Content-Type': 'application/json' } };
  if (body !== undefined) init.body = JSON.stringify(body);
  try {
    const res = await fetch(API + path, init);
    let data = null;
    try {
      data = await res.json();
    } catch (_) {
      data = null;
    }
    if (!res.ok) return { ok: false, error: (data && data.error) || 'host' };
    return { ok: true, data };
  } catch (_) {
    return { ok: false, error: 'host' };
  }
}

// What the user typed, as an address to send: trimmed; a bare host name ("site.co.il/feed")
// gets https:// in front. Empty when nothing was typed.
export function typedAddress(text) {
  const address = String(text || '').trim();
  if (/^[a-z0-9-]+(\.[a-z0-9-]+)+(:\d+)?(\/|$)/i.test(address)) return 'https://' + address;
  return address;
}

export const listSources = () => call('GET', '');
export const previewSource = (address, inside) => call('POST', '/preview', { address, inside });
export const addSource = (address, inside, title) =>
  call('POST', '', title ? { address, inside, title } : { address, inside });
export const renameSource = (id, title) => call('PUT', '/' + encodeURIComponent(id), { title });
export const reorderSources = (order) => call('PUT', '', { order });
export const removeSource = (id) => call('DELETE', '/' + encodeURIComponent(id));
