// The screen as text, for screen readers: a row of text beside the canvas for each row of
// the screen (hidden from sight, not from assistive technology), and a polite live region
// that tells the news the program gives with them. The program hands over both, already
// turned into text as F12 saves it; they reach the page at most once a frame.
(function () {
  'use strict';
  const MAX_NEWS = 3;
  let rows = [];
  let news = [];
  let shownNews = '';
  let frame = 0;

  // The screen's rows as the program last handed them over (trailing blanks cut).
  Page.screenRows = function () { return rows; };

  function show() {
    frame = 0;
    const box = Page.element('screen-text');
    while (box.children.length < rows.length) box.appendChild(document.createElement('div'));
    while (box.children.length > rows.length) box.lastChild.remove();
    for (let i = 0; i < rows.length; ++i)
      if (box.children[i].textContent !== rows[i]) box.children[i].textContent = rows[i];
    const told = news.slice(-MAX_NEWS);
    news = [];
    const text = told.join('\n');
    if (!told.length || text === shownNews) return;
    shownNews = text;
    const region = Page.element('screen-news');
    region.textContent = '';
    for (const line of told) {
      const item = document.createElement('div');
      item.textContent = line;
      region.appendChild(item);
    }
  }

  Module.tarnexText = function (text, newsText) {
    rows = text.replace(/\n$/, '').split('\n');
    if (newsText) news = news.concat(newsText.replace(/\n$/, '').split('\n'));
    if (!frame) frame = requestAnimationFrame(show);
    if (Page.screenChanged) Page.screenChanged();
  };

  Module.tarnexTitle = function (title) { document.title = title; };
})();
