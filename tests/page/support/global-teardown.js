const { stopHost } = require('./host');

module.exports = async () => {
  await stopHost(globalThis.__vezizovHost);
};
