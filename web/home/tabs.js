// Home tabs: homeTab, setHomeTab, renderList, and the wiring of the nav bar, the search field
// and the updates screen's back button.

var homeTab = 'chats';

const HOME_NAV = { navChats: 'chats', navUpd: 'updates', navCalls: 'calls' };

function setHomeTab(t) {
  homeTab = t;
  for (const id in HOME_NAV) $(id).classList.toggle('on', HOME_NAV[id] === t);
  const chats = t === 'chats';
  $('searchBar').style.display = chats ? 'flex' : 'none';
  $('chipsBar').style.display = chats ? 'flex' : 'none';
  $('fabBtn').style.display = chats ? 'grid' : 'none';
  renderList();
}

// Rebuilt from storage every time, so the list always shows what is stored.
function renderList() {
  const list = $('list');
  if (homeTab === 'updates') {
    list.replaceChildren();
    renderUpdates(list);
    return;
  }
  const rows = document.createDocumentFragment();
  if (homeTab === 'calls') renderCalls(rows);
  else renderChats(rows);
  list.replaceChildren(rows);
}

// A call waiting for a Gemini key is given up when the user goes elsewhere.
function clearPendingDial() {
  if (typeof pendingDial !== 'undefined') pendingDial = false;
}

function wireHome() {
  for (const id in HOME_NAV) {
    $(id).addEventListener('click', () => {
      clearPendingDial();
      setHomeTab(HOME_NAV[id]);
    });
  }
  $('navComm').addEventListener('click', () => openChat('community'));
  $('q').addEventListener('input', renderList);
  $('updBack').addEventListener('click', closeUpdates);
  wireContacts();
}
