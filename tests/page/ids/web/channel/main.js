// Another document's own element with the same id as the screen's.
document.getElementById('back').addEventListener('click', () => history.back());
