// The storage line: how much the browser keeps for the app and may keep (navigator.storage),
// and whether it keeps it for good, in Hebrew.

import { isolate } from '../isolate.js';

const MB = 1024 * 1024;
const GB = 1024 * MB;

function sizeText(bytes) {
  if (bytes >= GB) return (bytes / GB).toFixed(1) + ' GB';
  const mb = bytes / MB;
  return (mb >= 100 ? Math.round(mb) : mb.toFixed(1)) + ' MB';
}

function percentText(part, whole) {
  const p = whole > 0 ? (part / whole) * 100 : 0;
  if (p > 0 && p < 0.1) return 'פחות מ-' + isolate('0.1%');
  return isolate((p >= 10 ? Math.round(p) : p.toFixed(1)) + '%');
}

const KEPT = 'האחסון קבוע: הדפדפן לא ימחק אותו מעצמו.';
const NOT_KEPT = 'האחסון אינו קבוע: הדפדפן עלול למחוק אותו כשחסר מקום בדיסק. גיבוי שומר עותק.';
const UNKNOWN = 'הדפדפן אינו מוסר כמה מקום תופסות השיחות.';

// { use, kept }: the usage line and the line that says whether the storage is persistent.
export async function storageUse() {
  const s = navigator.storage;
  if (!s || typeof s.estimate !== 'function') return { use: UNKNOWN, kept: NOT_KEPT };
  const [estimate, persisted] = await Promise.all([
    s.estimate(),
    typeof s.persisted === 'function' ? s.persisted().catch(() => false) : false,
  ]);
  const usage = Number(estimate.usage) || 0;
  const quota = Number(estimate.quota) || 0;
  return {
    use: 'בשימוש ' + isolate(sizeText(usage)) + ' מתוך ' + isolate(sizeText(quota)) + ' (' +
      percentText(usage, quota) + ')',
    kept: persisted ? KEPT : NOT_KEPT,
  };
}
