const { stopHost } = require('./host');

module.exports = async () => {
  for (const server of globalThis.__vezizovStandIns || []) server.close();
  await stopHost(globalThis.__vezizovHost);
};
