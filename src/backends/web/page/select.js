// Copying: a drag over the screen selects whole cells (shown inverted over the canvas), and
// Ctrl+C or the Copy button puts their text on the clipboard; Copy screen takes the whole
// text screen as F12 saves it. A selection stays while keys still go to the program and
// goes with the next key. A press without movement is a tap, not a selection.
(function () {
  'use strict';
  const DRAG_PX = 5;  // movement below this is a tap
  let press = null;   // {x, y, cell} while a pointer is down
  let selection = null;  // {from, to} cells, row and column from 1

  function rowsShown() { return Math.round(Page.canvas.height / 16); }

  function cellAt(event) {
    const box = Page.canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) / box.width * 80) + 1;
    const row = Math.floor((event.clientY - box.top) / box.height * rowsShown()) + 1;
    return { row: Math.min(Math.max(row, 1), rowsShown()), column: Math.min(Math.max(column, 1), 80) };
  }

  function ordered() {
    const a = selection.from, b = selection.to;
    return a.row < b.row || (a.row === b.row && a.column <= b.column) ? [a, b] : [b, a];
  }

  // The selected cells read as a terminal reads them: trailing blanks of each row cut, and
  // a row taken to its end ended by a line break. Each character of a row is one cell.
  Page.selectedText = function () {
    if (!selection) return '';
    const [from, to] = ordered();
    const rows = Page.screenRows();
    let text = '';
    for (let r = from.row; r <= to.row; ++r) {
      const row = (rows[r - 1] || '').padEnd(80, ' ');
      const first = r === from.row ? from.column : 1;
      const end = r === to.row ? to.column : 80;
      text += row.slice(first - 1, end).replace(/ +$/, '');
      if (end === 80) text += '\n';
    }
    return text;
  };

  Page.screenText = function () { return Page.screenRows().join('\n') + '\n'; };

  function draw() {
    const layer = Page.element('selection');
    layer.textContent = '';
    if (!selection) return;
    const box = Page.canvas.getBoundingClientRect();
    const stage = Page.element('stage').getBoundingClientRect();
    const w = box.width / 80, h = box.height / rowsShown();
    const [from, to] = ordered();
    for (let r = from.row; r <= to.row; ++r) {
      const first = r === from.row ? from.column : 1;
      const end = r === to.row ? to.column : 80;
      const cells = document.createElement('div');
      cells.style.left = box.left - stage.left + (first - 1) * w + 'px';
      cells.style.top = box.top - stage.top + (r - 1) * h + 'px';
      cells.style.width = (end - first + 1) * w + 'px';
      cells.style.height = h + 'px';
      layer.appendChild(cells);
    }
  }

  function clear() {
    if (!selection) return;
    selection = null;
    draw();
  }

  Page.clearSelection = clear;
  // The screen fitted again (the key bar shown, full screen): the selection on its cells.
  Page.drawSelection = draw;

  // The clipboard API where the page may use it, else the editing command on a scratch field.
  Page.copyText = function (text) {
    const fallback = function () {
      const field = document.createElement('textarea');
      field.value = text;
      field.setAttribute('readonly', '');
      field.style.position = 'fixed';
      field.style.opacity = '0';
      document.body.appendChild(field);
      field.select();
      try { document.execCommand('copy'); } finally { field.remove(); Page.refocus(); }
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
      return navigator.clipboard.writeText(text).catch(fallback);
    fallback();
    return Promise.resolve();
  };

  function onPointerDown(event) {
    if (event.button !== 0) return;
    press = { x: event.clientX, y: event.clientY, cell: cellAt(event), moved: false };
    Page.canvas.setPointerCapture(event.pointerId);
  }

  function onPointerMove(event) {
    if (!press) return;
    if (!press.moved && Math.hypot(event.clientX - press.x, event.clientY - press.y) < DRAG_PX) return;
    press.moved = true;
    selection = { from: press.cell, to: cellAt(event) };
    draw();
  }

  function onPointerUp(event) {
    if (press && !press.moved) clear();  // a tap
    press = null;
  }

  // Ahead of the program's keys: Ctrl+C copies a selection; any other key clears it and
  // goes on to the program.
  function onKey(event) {
    if (!selection || ['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)) return;
    // The page's own fields and bars keep their keys, Ctrl+C too.
    if (event.target && event.target.closest &&
        event.target.closest('#files, #tools, .set-panel, input')) return;
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'c') {
      event.preventDefault();
      event.stopImmediatePropagation();
      Page.copyText(Page.selectedText());
      return;
    }
    clear();
  }

  Page.setUpCopy = function () {
    const canvas = Page.canvas;
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', function () { press = null; });
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', clear);
    Page.element('copy-button').onclick = function () {
      if (selection) Page.copyText(Page.selectedText());
      Page.refocus();
    };
    Page.element('copy-screen-button').onclick = function () {
      Page.copyText(Page.screenText());
      Page.refocus();
    };
  };

  // A new screen (another program, a plot) leaves the selection nothing to stand on.
  let shownRows = 0;
  Page.screenChanged = function () {
    if (Page.canvas && rowsShown() !== shownRows) {
      shownRows = rowsShown();
      clear();
    }
  };
})();
