/* Work done when an element comes near the screen: whenNear runs a job once its element is
   within AHEAD of the visible area (code colouring, Markdown built in place of plain text), at
   once when the element is on screen and in later tasks, one job each, when it is only ahead;
   doNearEnd runs at once the jobs whose elements the end of a list shows, before a jump there. */

import { messageList } from '../chat-screen/index.js';

// Jobs run this far ahead of the visible area, so scrolling meets finished work.
const AHEAD = 800;

// Elements waiting, each with its job, in their order in the list (bubbles and their pieces are
// appended, and older messages put above through madeAbove). A list re-rendered or closed before its
// elements were seen leaves them here detached; they are let go whenever the waiting list has
// doubled since the last look, so it never outgrows the elements on the page. The look comes in a
// later task: an element is made before its bubble joins the list.
const waiting = new Map();
let sweptAt = 64;
let sweepDue = false;
let watcher = null;

function run(el) {
  const job = waiting.get(el);
  if (!job) return;
  waiting.delete(el);
  watcher.unobserve(el);
  job();
}

// Elements found ahead of the visible area, run one a task so the frame showing what is on
// screen is not held up by work it does not show.
const ahead = [];

function runAhead() {
  while (ahead.length) {
    const el = ahead.shift();
    if (!waiting.has(el) || !el.isConnected) continue;
    run(el);
    break;
  }
  if (ahead.length) setTimeout(runAhead, 0);
}

function onScreen(e) {
  const r = e.boundingClientRect;
  const root = e.rootBounds;
  return !root || (r.bottom > root.top + AHEAD && r.top < root.bottom - AHEAD);
}

function onNear(entries) {
  const later = [];
  for (const e of entries) {
    if (!e.isIntersecting) continue;
    if (onScreen(e)) run(e.target);
    else later.push(e.target);
  }
  if (!later.length) return;
  if (!ahead.length) setTimeout(runAhead, 0);
  ahead.push(...later);
}

function letGoOfDetached() {
  sweepDue = false;
  for (const el of waiting.keys()) {
    if (el.isConnected) continue;
    watcher.unobserve(el);
    waiting.delete(el);
  }
  sweptAt = Math.max(64, 2 * waiting.size);
}

// The message list is the root: with the window as root, the list's own clipping would hide
// everything outside its visible area, and nothing would be found ahead.
export function whenNear(el, job) {
  if (!watcher) watcher = new IntersectionObserver(onNear, { root: messageList(), rootMargin: AHEAD + 'px 0px' });
  if (waiting.size >= sweptAt && !sweepDue) {
    sweepDue = true;
    setTimeout(letGoOfDetached, 0);
  }
  waiting.set(el, job);
  watcher.observe(el);
}

// Runs `build`, which makes elements that go above every element made so far (older messages
// put at the top of the list), keeping the waiting elements in their list order.
export function madeAbove(build) {
  const below = [...waiting];
  waiting.clear();
  try {
    build();
  } finally {
    for (const [el, job] of below) waiting.set(el, job);
  }
}

// Runs now the jobs of the waiting elements inside the scrolling list `box` that lie in its last
// screenful, last first: a jump to the end then shows finished work and lands exactly (what lies
// above is built in later tasks as it comes near). Stops at the first element above that reach.
export function doNearEnd(box) {
  if (!waiting.size || box.getClientRects().length === 0) return;
  const els = [...waiting.keys()];
  for (let i = els.length - 1; i >= 0; i--) {
    const el = els[i];
    if (!waiting.has(el) || !box.contains(el)) continue;
    const bottom = el.getBoundingClientRect().bottom - box.getBoundingClientRect().top +
      box.scrollTop;
    if (bottom < box.scrollHeight - box.clientHeight) break;
    run(el);
  }
}
