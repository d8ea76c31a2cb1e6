/* The fallback ladder: a request is tried with each attempt's extra fields in turn, moving on
   when the service refuses the request as such (400, 422), which is how a model refuses a setting
   it does not take. A wrong key, a missing model, a quota or a failing service ends the ladder. */

const REFUSED_REQUEST = [400, 422];

export async function tryAttempts(attempts, call) {
  let last;
  for (const a of attempts) {
    try {
      return await call(a);
    } catch (e) {
      if (!e || !REFUSED_REQUEST.includes(e.status)) throw e;
      last = e;
    }
  }
  throw last;
}
