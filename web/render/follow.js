/* Following the end of the message list while an answer grows: the list stays at its end only
   while the reader is there. Scrolling up leaves the end; scrolling back down to it (or any jump
   there) follows again. */

import { messageList } from '../chat-screen/index.js';

// Within this many pixels of the end counts as at the end (a rounded scroll position, a line).
const END_SLACK = 24;

let following = true;
let lastTop = 0;
let watching = false;

// A scroll upward is the reader leaving the end; the page's own scrolls only ever go down.
function onListScroll() {
  const box = messageList();
  const top = box.scrollTop;
  if (top < lastTop - 1) following = false;
  if (box.scrollHeight - top - box.clientHeight <= END_SLACK) following = true;
  lastTop = top;
}

function watch() {
  if (watching) return;
  watching = true;
  lastTop = messageList().scrollTop;
  messageList().addEventListener('scroll', onListScroll, { passive: true });
}

// The list was sent to its end (a sent message, a chat opened): it follows from here.
export function followFromHere() {
  watch();
  following = true;
}

// Keeps the list at its end after it grew, when the reader was there; at once, not smoothly, so
// the end is not chased by an animation restarted every frame.
export function followEnd() {
  watch();
  if (!following) return;
  const box = messageList();
  box.scrollTo({ top: box.scrollHeight, behavior: 'instant' });
  lastTop = box.scrollTop;
}
