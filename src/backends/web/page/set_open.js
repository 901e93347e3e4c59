// Opening a problem set: from the link the page was opened with ("#set=…"), from a set
// file beside the page ("?set=NAME", this site only) or from a file chosen with Open set….
// Its title, text and files are shown; one click adds the files to the store, asking first
// for each that differs from a stored file of that name. A set that is refused stores
// nothing.
(function () {
  'use strict';
  let shown = null;  // the set on show
  let answer = null;  // resolves the question on show

  function say(text) { Page.element('set-message').textContent = text; }

  function show(set) {
    shown = set.message ? null : set;
    Page.element('set-title').textContent = set.message ? 'This problem set cannot be opened'
                                                        : set.title;
    Page.element('set-text').textContent = set.message ? '' : set.text;
    const list = Page.element('set-files');
    list.textContent = '';
    for (const file of set.files || []) {
      const item = document.createElement('li');
      item.textContent = file.name + ' (' + file.bytes.length + ' bytes)';
      item.dataset.name = file.name;
      list.appendChild(item);
    }
    say(set.message || '');
    Page.element('set-add').hidden = !!set.message;
    Page.element('set-question').hidden = true;
    Page.element('set-panel').hidden = false;
    if (set.message) forget();  // a refused set is not offered again by a reload
    // The panel takes the keys while it shows: Enter presses its button, not the program's.
    Page.element(set.message ? 'set-close' : 'set-add').focus();
  }

  function note(name, text) {
    const item = document.querySelector('#set-files li[data-name="' + name + '"]');
    if (item) item.textContent = name + ': ' + text;
  }

  function ask(name) {
    Page.element('set-question-text').textContent =
        'You have a ' + name + ' that differs from the set\'s.';
    Page.element('set-question').hidden = false;
    Page.element('set-keep').focus();
    return new Promise(function (resolve) {
      answer = function (choice) {
        answer = null;
        resolve(choice);
      };
    });
  }

  async function add() {
    if (!shown) return;
    const set = shown;
    shown = null;
    Page.element('set-add').hidden = true;
    Page.element('set-close').focus();
    const take = [];
    for (const file of set.files) {
      const mine = await Page.sets.readStored(file.name);
      if (mine === null) {
        take.push(file);
      } else if (Page.sets.sameBytes(mine, file.bytes)) {
        note(file.name, 'the same as yours, passed over');
      } else {
        const choice = await ask(file.name);
        Page.element('set-question').hidden = true;
        Page.element('set-close').focus();
        if (choice === 'close') return;  // closed at the question: nothing is stored
        if (choice === 'take') take.push(file);
        else note(file.name, 'yours is kept');
      }
    }
    try {
      await Page.sets.writeStored(take);
      for (const file of take) note(file.name, 'added');
      forget();  // added: a reload has nothing to ask
      say(take.length ? 'Added. F1 in Global Load, Alt+L on a macro key or the graph\'s ' +
                        'Load finds them.' : 'Nothing to add.');
    } catch (error) {
      say('The files could not be stored: ' + error);
    }
  }

  // The set leaves the address, so that a reload does not offer it again.
  function forget() {
    const params = new URLSearchParams(location.search);
    params.delete('set');
    const search = params.toString();
    history.replaceState(history.state, '', location.pathname + (search ? '?' + search : ''));
  }

  async function fetchBeside(name) {
    // A bare name of this site's directory: the set is fetched from here and nowhere else.
    if (!/^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$/.test(name))
      return { message: '"' + name.slice(0, 40) + '" is not the name of a set file beside ' +
                        'this page.' };
    const url = new URL(name, location.href);
    try {
      const response = await fetch(url, { mode: 'same-origin', credentials: 'same-origin' });
      if (!response.ok)
        return { message: 'The problem set ' + name + ' could not be fetched from this site ' +
                          '(HTTP ' + response.status + ').' };
      return Page.sets.readAll(response.body.getReader());
    } catch (error) {
      return { message: 'The problem set ' + name + ' could not be fetched from this site.' };
    }
  }

  function opened(got) { show(got.message ? got : Page.sets.read(got.bytes)); }

  // After the program has started, so that its set reader is there.
  async function fromAddress() {
    const name = new URLSearchParams(location.search).get('set');
    if (location.hash.startsWith('#set=')) opened(await Page.sets.fromLink(location.href));
    else if (name !== null) opened(await fetchBeside(name));
  }

  Page.setUpOpening = function () {
    Page.element('set-add').onclick = add;
    Page.element('set-keep').onclick = function () { if (answer) answer('keep'); };
    Page.element('set-take').onclick = function () { if (answer) answer('take'); };
    const close = function () {
      if (answer) answer('close');
      shown = null;
      Page.element('set-panel').hidden = true;
      forget();
      Page.refocus();
    };
    Page.element('set-close').onclick = close;
    Page.element('set-panel').addEventListener('keydown', function (event) {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      close();
    });
    Page.element('open-set-button').onclick = function () {
      Page.element('set-file').click();
      Page.refocus();  // keys reach the program after the chooser, chosen or cancelled
    };
    Page.element('set-file').onchange = function (event) {
      const file = event.target.files[0];
      event.target.value = '';
      if (file) Page.sets.readAll(file.stream().getReader()).then(opened);
    };
  };

  Module.postRun = (Module.postRun || []).concat(fromAddress);
  // A set's link followed while the page is open changes only the address's fragment.
  window.addEventListener('hashchange', function () {
    if (Module.tarnexRunning) fromAddress();
  });
})();
