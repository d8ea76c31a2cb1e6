/* shuffle: a new list with the same elements in uniformly random order (Fisher-Yates over the
   browser's standard random source); the input is not changed. */

export function shuffle(list) {
  const out = Array.from(list);
  for (let i = out.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    const t = out[i];
    out[i] = out[j];
    out[j] = t;
  }
  return out;
}
