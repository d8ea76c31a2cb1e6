// SETTINGS: the page's one settings object. Every outside base address the page reaches lives
// here, each area in its own commented block with its default. Addresses whose real value this
// build does not know are placeholders under the reserved `.example` domain; replace them here.

const SETTINGS = {
  /* ---------- shell ---------- */

  // The link of the credit line at the foot of the home screen.
  creditLink: 'https://vezizov-ai.example/',
};
