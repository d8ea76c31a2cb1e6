// cur: the chat last opened (null before the first opening; back does not clear it), set only
// by setCur when a chat opens.

export let cur = null;

export function setCur(id) {
  cur = id;
}
