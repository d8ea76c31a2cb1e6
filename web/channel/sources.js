// The channel page's source table: the rail's NEWS_SOURCES, so both pages carry the same rows in
// the same order. Only the table is taken from the news folder, not its rail or bridge.

import { NEWS_SOURCES } from '../news/sources.js';
import { isUserSourceId, userSpec } from './user-source.js';

export const sources = NEWS_SOURCES;

// The row named by the address fragment: a fixed outlet, or one of the user's own sources; the
// first row when the fragment names neither.
export function sourceFor(fragment) {
  const id = String(fragment || '').replace(/^#/, '');
  if (isUserSourceId(id)) return userSpec(id);
  return sources.find((s) => s.id === id) || sources[0];
}
