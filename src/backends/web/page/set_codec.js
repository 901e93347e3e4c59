// Problem sets for the page: made and read by the program's own set format (compiled in,
// so the page takes exactly the sets the command line takes), carried in a link compressed
// after "#set=", and the store as the sets reach it.
(function () {
  'use strict';
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  function call(name, arg) { return Module['_tarnex_set_' + name](arg); }

  // Bytes (a Uint8Array) or a string (as UTF-8) into slot k of the program's exchange.
  function put(k, value) {
    const bytes = typeof value === 'string' ? encoder.encode(value) : value;
    HEAPU8.set(bytes, Module._tarnex_set_slot(k, bytes.length));
  }

  function output() {
    const at = call('output');
    return HEAPU8.slice(at, at + call('output_size'));
  }
  function text(name, arg) {
    call(name, arg);
    return decoder.decode(output());
  }

  const Sets = Page.sets = {};

  Sets.isProgramFile = function (name) {
    put(1, name);
    return call('is_program_file') === 1;
  };
  Sets.maxBytes = function () { return call('max_bytes'); };
  Sets.maxLink = function () { return call('max_link'); };
  Sets.damagedText = function () { return text('damaged_text'); };
  Sets.tooLargeText = function () { return text('too_large_text'); };

  // files: [{name, bytes}] -> {bytes} or {message}.
  Sets.make = function (title, lines, files) {
    call('begin');
    for (const file of files) {
      put(0, file.bytes);
      put(1, file.name);
      call('add_file');
    }
    put(1, title);
    put(2, lines);
    const refused = call('make');
    return refused ? { message: decoder.decode(output()) } : { bytes: output() };
  };

  // bytes -> {title, text, files: [{name, bytes}]} or {message}.
  Sets.read = function (bytes) {
    put(0, bytes);
    if (call('read') !== 0) return { message: decoder.decode(output()) };
    const files = [];
    for (let k = 0; k < call('files'); ++k) {
      const name = text('file_name', k);
      call('file_bytes', k);
      files.push({ name: name, bytes: output() });
    }
    return { title: text('title'), text: text('text'), files: files };
  };

  function through(bytes, transform) {
    return new Blob([bytes]).stream().pipeThrough(transform).getReader();
  }

  // Reads a stream reader to its end, at most a set's bound: {bytes} or {message}.
  Sets.readAll = async function (reader) {
    const parts = [];
    let total = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        total += value.length;
        if (total > Sets.maxBytes()) {
          reader.cancel().catch(function () {});
          return { message: Sets.tooLargeText() };
        }
        parts.push(value);
      }
    } catch (error) {
      return { message: Sets.damagedText() };
    }
    return { bytes: new Uint8Array(await new Blob(parts).arrayBuffer()) };
  };

  // The set's link, from this page's address.
  Sets.link = async function (bytes) {
    const packed = await Sets.readAll(through(bytes, new CompressionStream('deflate-raw')));
    put(0, packed.bytes);
    put(1, location.origin + location.pathname);
    return text('link');
  };

  // The set of a link: {bytes} or {message}; one that unpacks past its bound is stopped there.
  Sets.fromLink = async function (link) {
    put(1, link);
    if (call('link_payload') !== 0) return { message: Sets.damagedText() };
    return Sets.readAll(through(output(), new DecompressionStream('deflate-raw')));
  };

  // The store as the sets see it, whichever store the page has.
  Sets.storedNames = async function () {
    const files = await Promise.resolve(Page.storedFiles());
    return files.map(function (f) { return f.name; });
  };
  Sets.readStored = async function (name) {
    if (Page.readStoredFile) return Page.readStoredFile(name);
    try { return FS.readFile(Page.DIR + '/' + name); } catch (e) { return null; }
  };
  Sets.writeStored = async function (files) {
    for (const file of files) {
      if (Page.writeStoredFile) await Page.writeStoredFile(file.name, file.bytes);
      else FS.writeFile(Page.DIR + '/' + file.name, file.bytes);
    }
    if (!Page.writeStoredFile) Module.tarnexFilesChanged();
  };

  Sets.sameBytes = function (a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  };
})();
