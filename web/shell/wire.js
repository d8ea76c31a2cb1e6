// wireShell: attaches the shell's own handlers and fills what the shell takes from SETTINGS.
// Called once from the start-up sequence.

function wireShell() {
  $('themeBtn').addEventListener('click', toggleTheme);
  $('creditLink').href = SETTINGS.creditLink;
}
