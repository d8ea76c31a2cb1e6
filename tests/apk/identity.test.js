// The tests' own identity files (make-identity.sh, openssl): the same form the page makes and
// exports, with the committed DEX stub, private to their owner, a new key each time. The import
// tests rely on them standing for the files users made for older versions.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { ROOT, makeIdentity } = require('./tools');
const { checkIdentity } = require('./identity-checks');

const { file, json: id } = makeIdentity();

test('the file holds the identity fields and the DEX stub in the page\'s form', () => {
  assert.deepEqual(Object.keys(id), ['cert', 'issuer', 'serial', 'p', 'q', 'dp', 'dq', 'qinv', 'dex']);
  checkIdentity(id);
  const committed = fs.readFileSync(path.join(ROOT, 'tools', 'dex', 'classes.dex.b64'), 'utf8').trim();
  assert.equal(id.dex, committed);
});

test('the file is private to its owner and two runs make two different keys', () => {
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);
  const other = makeIdentity().json;
  assert.notEqual(other.p, id.p);
  assert.notEqual(other.serial, id.serial);
});
