// errorText: the text shown for a failure, whatever was thrown.

export function errorText(err) {
  return (err && typeof err.message === 'string' && err.message) || String(err);
}
