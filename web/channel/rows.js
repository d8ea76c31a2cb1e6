// Rows: the records the channel shows. A row is an object with a string `text`; every other
// member is optional and read only when it has the expected type.

const MAX_ROWS = 70;
const YT_ID = /^[a-zA-Z0-9_-]{11}$/;

// The address in its normalised form when it is an absolute https URL, else ''.
export function valid(address) {
  if (typeof address !== 'string') return '';
  try {
    const url = new URL(address);
    return url.protocol === 'https:' ? url.href : '';
  } catch {
    return '';
  }
}

function isRow(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v) && typeof v.text === 'string';
}

// The rows of a parsed value: the first 70 elements that are rows, or null when the value is not
// a non-empty array or holds no row.
export function rowsOf(value) {
  if (!Array.isArray(value) || value.length === 0) return null;
  const kept = value.filter(isRow).slice(0, MAX_ROWS);
  return kept.length ? kept : null;
}

export function textOf(v) {
  return typeof v === 'string' ? v : '';
}

// A row's identity: equal content gives an equal key, so an unchanged row keeps its card.
export function cardKey(row) {
  return JSON.stringify([row.key, row.text, row.body, row.video, row.yt, row.stamp]);
}

export function hasMedia(row) {
  return textOf(row.video) !== '' || textOf(row.yt) !== '';
}

export function ytId(row) {
  return typeof row.yt === 'string' && YT_ID.test(row.yt) ? row.yt : '';
}

// The row's moment, or null when there is no stamp or the browser's date parser refuses it.
export function stampDate(row) {
  const stamp = textOf(row.stamp);
  if (!stamp) return null;
  const date = new Date(stamp);
  return Number.isNaN(date.getTime()) ? null : date;
}
