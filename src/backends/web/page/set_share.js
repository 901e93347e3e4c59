// Share…: some stored files, a title and a line of text made into a problem set, given as
// a link that holds the set itself (Copy) and as a file to download.
(function () {
  'use strict';
  let made = null;  // {bytes, name} of the last set made

  function say(text) { Page.element('share-message').textContent = text; }

  // A file name from the title: letters, digits and dashes.
  function fileName(title) {
    const base = title.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 40);
    return (base || 'problem-set') + '.tarnexset';
  }

  async function open() {
    const names = (await Page.sets.storedNames()).filter(Page.sets.isProgramFile);
    const list = Page.element('share-files');
    list.textContent = '';
    for (const name of names) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.value = name;
      label.append(box, ' ' + name);
      list.appendChild(label);
    }
    Page.element('share-none').hidden = names.length > 0;
    Page.element('share-result').hidden = true;
    made = null;
    say('');
    Page.element('share-panel').hidden = false;
    Page.element('share-title').focus();
  }

  async function make() {
    const chosen = Array.from(document.querySelectorAll('#share-files input:checked'))
      .map(function (box) { return box.value; }).sort();
    const files = [];
    for (const name of chosen) files.push({ name: name, bytes: await Page.sets.readStored(name) });
    const title = Page.element('share-title').value.trim();
    const text = Page.element('share-text').value.trim();
    const set = Page.sets.make(title, text, files);
    Page.element('share-result').hidden = true;
    if (set.message) {
      say(set.message);
      return;
    }
    made = { bytes: set.bytes, name: fileName(title) };
    const link = await Page.sets.link(set.bytes);
    const fits = link.length <= Page.sets.maxLink();
    Page.element('share-link').value = fits ? link : '';
    Page.element('share-link-row').hidden = !fits;
    Page.element('share-result').hidden = false;
    say(fits ? 'Send the link to the class: it holds the set itself, no server keeps it.'
             : 'This set makes a link of ' + link.length + ' characters, too long to pass ' +
               'around: download the set file and hand it out, or put it beside the page ' +
               'and give the address with ?set=' + made.name + '.');
  }

  async function copy() {
    const field = Page.element('share-link');
    try {
      await navigator.clipboard.writeText(field.value);
    } catch (error) {
      field.select();
      document.execCommand('copy');
    }
    say('The link is copied.');
  }

  Page.setUpSharing = function () {
    Page.element('share-button').onclick = open;
    Page.element('share-make').onclick = make;
    Page.element('share-copy').onclick = copy;
    Page.element('share-download').onclick = function () {
      if (made) Page.download(made.name, made.bytes);
    };
    Page.element('share-close').onclick = function () {
      Page.element('share-panel').hidden = true;
      Page.refocus();
    };
  };
})();
