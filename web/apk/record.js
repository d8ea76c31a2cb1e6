/* Package builder, the signing identity in use: APK_C holds the record that signs the next
   package (cert, issuer and serial as base64 of DER; p, q, dp, dq, qinv as hexadecimal), empty
   until the page puts one in with apkUseIdentity. The page keeps the record in its key vault;
   this object only carries it to the builder. */

export const APK_IDENTITY_FIELDS = ['cert', 'issuer', 'serial', 'p', 'q', 'dp', 'dq', 'qinv'];

export const APK_C = {};

// Replaces the record in use by the identity fields of `record`; other fields are dropped.
export function apkUseIdentity(record) {
  for (const f of Object.keys(APK_C)) delete APK_C[f];
  for (const f of APK_IDENTITY_FIELDS) {
    if (record && f in record) APK_C[f] = record[f];
  }
}
