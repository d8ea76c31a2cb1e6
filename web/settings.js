// SETTINGS: the page's one settings object. Every outside base address the page reaches lives
// here, each area in its own commented block with its default. Public services have their real
// addresses; only services whose owner this build does not know are placeholders under the
// reserved `.example` domain (replace them here), and the page says so wherever the user meets
// one that is still unset.

import { isolate } from './isolate.js';

export const SETTINGS = {
  /* ---------- shell ---------- */

  // The link of the credit line at the foot of the home screen.
  creditLink: 'https://vezizov-ai.example/',

  /* ---------- home: contacts and the forum ---------- */

  // The Vezizov messenger's click-to-chat base: a contact chat's message opens
  // <messengerLink>/<phone digits>?text=<message>. The contact sheet names its host.
  messengerLink: 'https://chat.vezizov.example',
  // The Meridot forum's site; the updates tab shows its page /recent.
  forumSite: 'https://meridot.example',

  /* ---------- news: the outlets, their logos, the favicon service, the video player ---------- */

  // Each outlet's site (scheme and host): the rail takes the host name of its start page for the
  // favicon fallback. They match the host's news origins (VEZIZOV_NEWS_<ID>_ORIGIN).
  newsKoreSite: 'https://kore.example',
  newsGizraSite: 'https://gizra.example',
  newsHmSite: 'https://hm.example',
  newsEmessSite: 'https://emess.example',
  newsCatSite: 'https://cat.blog.example',
  // Each outlet's logo, shown in the rail's ring and the channel's header.
  newsKoreLogo: 'https://kore.example/themes/HDB/images/share_logo.jpg',
  newsGizraLogo: 'https://media.gizra.example/logo.webp',
  newsHmLogo: 'https://hm.example/favicon.ico',
  newsEmessLogo: 'https://emess.example/favicon.ico',
  newsCatLogo: 'https://cat.blog.example/api/files/logo.png',
  // The favicon service: a logo that fails is replaced by <faviconService>/s2/favicons?....
  faviconService: 'https://www.google.com',
  // Where the favicon service's answer sends the browser for the icon itself (it redirects to
  // its image hosts); the page's policy lets images load from there.
  faviconImages: 'https://*.gstatic.com',
  // The privacy-enhanced video player: a row's video id plays in <videoPlayer>/embed/<id>.
  videoPlayer: 'https://www.youtube-nocookie.com',

  /* ---------- gateway: the four AI services and their key pages ---------- */

  // Base addresses of the services' APIs (scheme and host, no trailing slash); the request
  // paths (/v1beta/models..., /v1/messages, /v1/chat/completions, /v1/models) are fixed.
  geminiApi: 'https://generativelanguage.googleapis.com',
  anthropicApi: 'https://api.anthropic.com',
  openaiApi: 'https://api.openai.com',
  xaiApi: 'https://api.x.ai',
  // Where the key cards send the user to get an API key (opened in a new tab).
  geminiKeyPage: 'https://aistudio.google.com/app/apikey',
  anthropicKeyPage: 'https://console.anthropic.com/settings/keys',
  openaiKeyPage: 'https://platform.openai.com/api-keys',
  xaiKeyPage: 'https://console.x.ai',

  /* ---------- google: sign-in and unread mail ---------- */

  // Google's accounts host (scheme and host, no trailing slash); the identity library is the
  // script <googleAccounts>/gsi/client, loaded when the user first signs in.
  googleAccounts: 'https://accounts.google.com',
  // The OpenID Connect user-info service: GET <googleUserInfo>/v1/userinfo.
  googleUserInfo: 'https://openidconnect.googleapis.com',
  // The Gmail API: GET <gmailApi>/gmail/v1/users/me/labels/UNREAD.
  gmailApi: 'https://gmail.googleapis.com',
  // The read-only Gmail scope, requested after "openid email profile".
  gmailReadScope: 'https://www.googleapis.com/auth/gmail.readonly',
};

// A build may point the AI services elsewhere (VEZIZOV_AI_<SERVICE>_ORIGIN in cmake/page.cmake,
// for the tests' stand-ins on loopback); the page's policy takes the same addresses.
Object.assign(SETTINGS, SETTINGS_OVERRIDES);

// True when `address` is still a placeholder: its host is under the reserved `.example` domain.
export function isPlaceholder(address) {
  try {
    const host = new URL(address).hostname;
    return host === 'example' || host.endsWith('.example');
  } catch (_) {
    return true;  // no usable address at all
  }
}

// The line the page shows where the user meets the unset setting `name` whose placeholder is
// `address`. The address, the setting's name and the file name are isolated (see isolate): shown
// with fillIsolated, each reads in its own order inside the Hebrew sentence.
export function unsetLine(what, name, address) {
  return what + ' לא הוגדרה: ' + isolate(address) + ' היא כתובת ממלאת מקום. יש להגדיר את ' +
    isolate(name) + ' בקובץ ' + isolate('web/settings.js') + ' ולבנות מחדש.';
}
