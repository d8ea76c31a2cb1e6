// fold: text as the message search compares it. Letters are decomposed and their marks dropped
// (Hebrew points and cantillation, Latin accents), case is lowered and every run of white space
// becomes one space, so "שָׁלוֹם" finds "שלום" and "Hello" finds "hello".

const MARKS = /[\u0300-\u036f\u0591-\u05bd\u05bf\u05c1\u05c2\u05c4\u05c5\u05c7]/g;
const SPACE = /\s+/g;

export function fold(text) {
  return text.normalize('NFD').replace(MARKS, '').toLowerCase().replace(SPACE, ' ');
}
