// store: the page's JSON view of local storage. Reads fall back to the caller's default; a write
// that storage refuses keeps the previous value and tells the user once per page life, so nobody
// loses history or keys at the next reload without knowing.

/* ---------- write-failure notice ---------- */

const STORE_FULL_TEXT =
  'האחסון במכשיר מלא: השינויים האחרונים לא נשמרו ויאבדו כשהדף ייטען מחדש. ' +
  'כדי לפנות מקום, נקה שיחות עם קבצים או תמונות גדולים.';
const STORE_BLOCKED_TEXT =
  'לא ניתן לשמור במכשיר: האחסון של הדפדפן חסום, ולכן השינויים האחרונים לא נשמרו ויאבדו כשהדף ייטען מחדש.';
const STORE_NOTE_MS = 12000;

let storeWarned = false;

function isQuotaError(e) {
  return !!e && (e.name === 'QuotaExceededError' || e.code === 22 ||
    e.name === 'NS_ERROR_DOM_QUOTA_REACHED');
}

// A toast of its own (not the chat's note chip) so that it shows on every screen. As a manual
// popover it sits in the top layer, above open dialogs too.
function showStoreWarning(text) {
  const el = document.createElement('div');
  el.id = 'storeNote';
  el.className = 'storeNote';
  el.setAttribute('role', 'alert');
  el.dir = 'rtl';
  el.textContent = text;
  el.title = 'סגור';
  const hide = () => el.remove();
  el.addEventListener('click', hide);
  const layered = typeof el.showPopover === 'function';
  if (layered) el.popover = 'manual';
  document.body.appendChild(el);
  if (layered) el.showPopover();
  setTimeout(hide, STORE_NOTE_MS);
}

function warnStoreFailure(e) {
  if (storeWarned) return;
  storeWarned = true;
  try {
    showStoreWarning(isQuotaError(e) ? STORE_FULL_TEXT : STORE_BLOCKED_TEXT);
  } catch (_) {
    // Without a document to show it in there is nobody to tell.
  }
}

/* ---------- reading the end of a long array ---------- */

// The last element of a compact JSON array of objects, decoded on its own so that a long history
// is not decoded whole just to show its last message; undefined when the text is of another shape.
// Inside a JSON string every quote is escaped, so an unescaped `,{"` either starts an element or
// closes a string whose text ends in ",{". For the records this page writes, a slice taken at the
// latter does not decode, and a slice that does not decode leaves the caller to decode it all.
function decodeLastElement(raw) {
  if (raw.length < 4 || raw[raw.length - 1] !== ']' || raw[raw.length - 2] !== '}') return undefined;
  let at = raw.lastIndexOf(',{"');
  if (at < 0) {
    if (!raw.startsWith('[{"')) return undefined;
    at = 0;
  }
  try {
    return JSON.parse(raw.slice(at + 1, raw.length - 1));
  } catch (_) {
    return undefined;
  }
}

/* ---------- store ---------- */

// The stored text under `key`; null when absent or when the browser refuses to read storage.
function readRaw(key) {
  try {
    return localStorage.getItem(key);
  } catch (_) {
    return null;
  }
}

export const store = {
  // The decoded value under `key`; `def` when absent, not JSON, or storage unreadable.
  // A stored JSON null reads as null.
  get(key, def) {
    const raw = readRaw(key);
    if (raw === null) return def;
    try {
      return JSON.parse(raw);
    } catch (_) {
      return def;
    }
  },

  // The last element of the array stored under `key` that `accept` takes, or null; null also
  // when the stored value is not an array.
  last(key, accept) {
    const raw = readRaw(key);
    if (raw === null) return null;
    const tail = decodeLastElement(raw);
    if (tail !== undefined && accept(tail)) return tail;
    let v;
    try {
      v = JSON.parse(raw);
    } catch (_) {
      return null;
    }
    if (!Array.isArray(v)) return null;
    for (let i = v.length - 1; i >= 0; i--) {
      if (accept(v[i])) return v[i];
    }
    return null;
  },

  // Stores the JSON text of `value`. Never throws: a refused write leaves the old value in place.
  set(key, value) {
    try {
      localStorage.setItem(key, JSON.stringify(value));
    } catch (e) {
      warnStoreFailure(e);
    }
  },
};
