// Gateway: the four AI services behind ask, their catalogue, prompts and the key vault (API keys
// and the package builder's signing identity).
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { ask } from './ask.js';
import { BOTS, KEYS, getModel } from './catalogue.js';
import { findGemini, geminiCall } from './gemini.js';
import { postJson } from './http.js';
import { tryAttempts } from './ladder.js';
import { systemPrompt, takesDocuments } from './messages.js';
import { APK_PROMPT, DEEP, HTML_HINT } from './prompts.js';
import { hasKey, loadKey, saveKey, storedKey } from './vault.js';
import { publish } from '../publish.js';

export { anthropicHeaders } from './anthropic.js';
export { ask } from './ask.js';
export { BOTS, KEYS, getModel } from './catalogue.js';
export { answerError } from './errors.js';
export { geminiBase, geminiChatModels, geminiHeaders } from './gemini.js';
export { getServiceJson, postJson } from './http.js';
export { chatBase, chatHeaders } from './openai.js';
export { takesDocuments } from './messages.js';
export { sendableImage, takesImage } from './images.js';
export { HTML_HINT } from './prompts.js';
export { hasKey, keyForRequest, loadKey, saveKey, storedKey } from './vault.js';
export { hasSigningIdentity, loadSigningIdentity, saveSigningIdentity } from './signing.js';

publish({
  ask, BOTS, KEYS, getModel, findGemini, geminiCall, postJson, tryAttempts, systemPrompt, takesDocuments,
  APK_PROMPT, DEEP, HTML_HINT, hasKey, loadKey, saveKey, storedKey,
});
