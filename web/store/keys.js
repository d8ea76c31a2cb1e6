// STORE_KEYS: the name of every value the page keeps in local storage, made in this one table.
// Per-chat and per-bot names are functions of the chat id or bot key.

export const STORE_KEYS = {
  history: (chatId) => 'h_' + chatId,
  draft: (chatId) => 'draft_' + chatId,
  deep: (chatId) => 'deep_' + chatId,
  apk: (chatId) => 'apk_' + chatId,
  model: (bot) => 'm_' + bot,
  modelList: (bot) => 'models_' + bot,
  apiKey: (bot) => 'k_' + bot,
  theme: 'theme',
  lastChat: 'last_chat',
  contacts: 'contacts',
  setupOffered: 'asked_windows35',
  communitySkip: 'comm_skip',
  googleClient: 'google_client',
  googleProfile: 'google_profile',
  signingIdentity: 'sign_identity',
  unread: 'unread',
  favourites: 'favourites',
};
