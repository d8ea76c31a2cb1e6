/* speechModel: the Gemini model that speaks the call's answers, the first of the speech ladder
   the service lists today; without a list, the ladder's first. */

import { knownModels } from './current.js';
import { SPEECH_LADDER, firstListed } from './ladder.js';

// `notFound` is a speech model the service just answered 404 for: the list is fetched anew and
// that model passed over; null when the list offers no other.
export async function speechModel(apiKey, notFound) {
  const lists = await knownModels('gemini', apiKey, { fresh: !!notFound });
  if (!lists) return notFound ? null : SPEECH_LADDER[0];
  return firstListed(SPEECH_LADDER, lists.all, notFound) || (notFound ? null : SPEECH_LADDER[0]);
}
