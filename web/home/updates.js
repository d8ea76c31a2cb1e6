// The updates tab: the news rail, the mail section and the Meridot forum row, and the forum page
// shown in the updates screen.

function forumAddress() {
  return linkBase(SETTINGS.forumSite) + '/recent';
}

function openForum() {
  const f = document.createElement('iframe');
  f.title = 'Meridot';
  f.className = 'forumFrame';
  f.src = forumAddress();
  $('updFrame').replaceChildren(f);
  show('updView');
}

// Emptying the frame host also stops whatever page it held.
function closeUpdates() {
  $('updFrame').replaceChildren();
  show('home');
}

function renderUpdates(parent) {
  if (typeof renderNews === 'function') renderNews(parent);
  if (typeof renderMail === 'function') renderMail(parent);
  parent.appendChild(homeRow({
    avatar: '<div class="forumAv">📰</div>',
    name: 'קהילת Meridot',
    line: 'כל הפוסטים האחרונים של הפורום, בזמן אמת',
    open: openForum,
  }));
}
