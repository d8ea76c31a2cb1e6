/* Finding a message drawn on screen in its chat's working copy of the history. */

// The message's index in `h`: the same object, or, when the history was read again meanwhile
// (another tab of the app wrote to it), the one with the same sender, time and text; -1 if gone.
export function indexOfMessage(h, m) {
  const at = h.indexOf(m);
  if (at >= 0) return at;
  return h.findIndex((x) => x.r === m.r && x.t === m.t && x.text === m.text);
}
