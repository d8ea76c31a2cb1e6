// The lines of a file as text, read as a stream so that a large backup is never one string.
// Text that is not UTF-8, or a line longer than `maxLine`, ends the reading with a BackupError
// whose words `error()` gives at that moment.

import { BackupError } from './format.js';

export async function* fileLines(file, maxLine, error) {
  let reader;
  try {
    reader = file.stream().pipeThrough(new TextDecoderStream('utf-8', { fatal: true })).getReader();
  } catch (_) {
    throw new BackupError(error());
  }
  let rest = '';
  try {
    // Each read takes a part of the file, so the reads end with it.
    let part = await reader.read();
    while (!part.done) {
      rest += part.value;
      let at = rest.indexOf('\n');
      while (at >= 0) {
        yield rest.slice(0, at);
        rest = rest.slice(at + 1);
        at = rest.indexOf('\n');
      }
      if (rest.length > maxLine) throw new BackupError(error());
      part = await reader.read();
    }
  } catch (e) {
    throw e instanceof BackupError ? e : new BackupError(error());
  } finally {
    reader.cancel().catch(() => {});
  }
  if (rest) yield rest;
}
