// NEWS_SOURCES: the five news outlets, in the rail's order. The ids are the host's source ids;
// the start page gives the rail's favicon fallback its host name. Addresses come from SETTINGS.

import { SETTINGS } from '../settings.js';

function source(id, name, site, startPath, logo) {
  return Object.freeze({ id, name, start: site.replace(/\/+$/, '') + startPath, logo });
}

export const NEWS_SOURCES = Object.freeze([
  source('kore', 'כל רגע', SETTINGS.newsKoreSite, '/flashNews', SETTINGS.newsKoreLogo),
  source('gizra', 'הגזרה', SETTINGS.newsGizraSite, '/', SETTINGS.newsGizraLogo),
  source('hm', 'המחדש', SETTINGS.newsHmSite, '/', SETTINGS.newsHmLogo),
  source('emess', 'אמס', SETTINGS.newsEmessSite, '/allnews', SETTINGS.newsEmessLogo),
  source('cat', 'החתול השחור', SETTINGS.newsCatSite, '/', SETTINGS.newsCatLogo),
]);

export function newsSource(id) {
  return NEWS_SOURCES.find((s) => s.id === id) || null;
}
