// Backup: the storage line of the setup dialog and the backup file, written from the
// conversation database and the settings and read back into any profile. This entry module
// exports what other folders use.

export { onSettingsTaken, showStorageUse, wireBackup } from './panel.js';
