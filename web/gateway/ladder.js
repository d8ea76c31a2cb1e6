/* The fallback ladder: a request is tried with each attempt's extra fields in turn, moving on
   only when the service refuses the attempt with exactly 400. */

export async function tryAttempts(attempts, call) {
  let last;
  for (const a of attempts) {
    try {
      return await call(a);
    } catch (e) {
      if (!e || e.status !== 400) throw e;
      last = e;
    }
  }
  throw last;
}
