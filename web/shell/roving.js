// Roving focus inside a group of controls (a menu, a tab bar, a list): the arrow keys of the
// group's axis move to the next or previous item, Home and End to the first and last.

// A right-to-left row reads from the right: the left arrow goes to the next item.
const STEPS = {
  column: { ArrowDown: 1, ArrowUp: -1 },
  rtlRow: { ArrowLeft: 1, ArrowRight: -1 },
};

// The item `key` moves to from `items`' `current` element, or null when the key is not one of
// the group's or there is nowhere to go. From outside the group, forward enters at the first
// item and back at the last. `wrap` joins the ends (a menu); without it the ends stop (a list).
function rovingTarget(key, items, current, { axis = 'column', wrap = true } = {}) {
  const n = items.length;
  if (n === 0) return null;
  if (key === 'Home') return items[0];
  if (key === 'End') return items[n - 1];
  const step = STEPS[axis][key];
  if (!step) return null;
  const at = items.indexOf(current);
  if (at < 0) return step > 0 ? items[0] : items[n - 1];
  const to = at + step;
  if (wrap) return items[(to + n) % n];
  return to >= 0 && to < n ? items[to] : null;
}

// Keydown handler body: moves focus when the key leads somewhere and then keeps the key from
// scrolling the page. Returns whether it moved.
export function moveFocusAmong(e, items, options) {
  const target = rovingTarget(e.key, items, document.activeElement, options);
  if (!target) return false;
  e.preventDefault();
  target.focus();
  return true;
}
