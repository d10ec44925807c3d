// Starts the app on this page: fetches what the first screens need (the logo, the consent, the menu)
// with a progress bar, loads the lasting storage (IndexedDB) into /data, then runs the module. Game and
// story folders are fetched later, when the app opens them. A service worker keeps every fetched file
// in the browser's cache storage, so a second visit, and play offline, need no network.
'use strict';

(() => {
  const CONTENT = 'content/';
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const bar = document.querySelector('#progress div');

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((problem) => console.warn('no offline cache:', problem));
  }

  // Fetches pack `name` (its files one after another, as the index lists them) and hands each file
  // to `written(path, bytes)`; `progress(0..1)` hears the bytes arrive. Resolves true when it all came.
  async function fetchPack(index, name, written, progress) {
    const members = index.packs[name] || [];
    const total = members.reduce((sum, path) => sum + index.files[path], 0);
    try {
      const reply = await fetch(CONTENT + 'packs/' + encodeURIComponent(name) + '.bin');
      if (!reply.ok) throw new Error('HTTP ' + reply.status);
      const bytes = new Uint8Array(total);
      let received = 0;
      const reader = reply.body.getReader();
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        if (received + value.length > total) throw new Error('larger than its index says');
        bytes.set(value, received);
        received += value.length;
        progress(total ? received / total : 1);
      }
      if (received !== total) throw new Error('cut short at ' + received + ' of ' + total + ' bytes');
      let offset = 0;
      for (const path of members) {
        written(path, bytes.subarray(offset, offset + index.files[path]));
        offset += index.files[path];
      }
      return true;
    } catch (problem) {
      console.warn('content: cannot fetch', name, String(problem));
      return false;
    }
  }

  function writeInto(FS, root) {
    return (path, bytes) => {
      const full = root + '/' + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, bytes);
    };
  }

  // The content the app sees: which files exist, which folders are in memory, fetching the others.
  function contentOf(index, module) {
    const loaded = new Set();
    const pending = new Map();
    return {
      // The fonts that draw what a label's own font lacks, in the order they are tried.
      fallbackFonts: index.fallbackFonts || [],
      has: (name) => Object.prototype.hasOwnProperty.call(index.files, name.replace(/^\/+/, '')),
      isLoaded: (folder) => folder === 'start' || !index.packs[folder] || loaded.has(folder),
      fetchFolder(folder, progress) {
        if (this.isLoaded(folder)) return Promise.resolve(true);
        if (!pending.has(folder)) {
          const started = fetchPack(index, folder, writeInto(module.FS, '/content'), progress)
            .then((ok) => { pending.delete(folder); if (ok) loaded.add(folder); return ok; });
          pending.set(folder, started);
        }
        return pending.get(folder);
      },
    };
  }

  // Keeps /data in IndexedDB: loaded before the app starts, written back after every change that
  // completes a save (a rename into place, a file written and closed, a file removed).
  function keepStorage(module) {
    const FS = module.FS;
    let syncing = false;
    let again = false;
    const waiters = [];
    let queued = false;
    // After the save in progress has finished (a temporary file renamed into place within the same
    // turn): one write-back for the whole of it.
    function sync() {
      if (queued) return;
      queued = true;
      setTimeout(() => { queued = false; write(); }, 0);
    }
    function write() {
      if (syncing) { again = true; return; }
      syncing = true;
      FS.syncfs(false, (problem) => {
        if (problem) console.warn('storage: cannot save', problem);
        syncing = false;
        if (again) { again = false; write(); return; }
        waiters.splice(0).forEach((resolve) => resolve());
      });
    }
    const inStorage = (path) => typeof path === 'string' && path.startsWith('/data/');
    const rename = FS.rename;
    FS.rename = function (from, to) { const result = rename.apply(this, arguments); if (inStorage(to)) sync(); return result; };
    const unlink = FS.unlink;
    FS.unlink = function (path) { const result = unlink.apply(this, arguments); if (inStorage(path)) sync(); return result; };
    const close = FS.close;
    FS.close = function (stream) {
      const writing = stream && (stream.flags & 3) !== 0 && inStorage(stream.path);
      const result = close.apply(this, arguments);
      if (writing) sync();
      return result;
    };
    // Resolves once every change so far is in IndexedDB.
    return {idle: () => (syncing || queued ? new Promise((resolve) => waiters.push(resolve)) : Promise.resolve())};
  }

  // The index and the first screens' files, fetched while the module itself downloads and compiles.
  async function fetchFirstContent() {
    const index = await (await fetch(CONTENT + 'index.json', {cache: 'no-cache'})).json();
    const files = new Map();
    const ok = await fetchPack(index, 'start', (path, bytes) => files.set(path, bytes),
      (fraction) => { bar.style.width = (100 * fraction).toFixed(1) + '%'; });
    if (!ok) loadingText.textContent = 'Some pictures could not be loaded.';
    return {index, files};
  }

  async function start() {
    const firstContent = fetchFirstContent();
    const options = {
      canvas: document.getElementById('canvas'),
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      preRun: [(module) => {
        const FS = module.FS;
        module.playroomStorage = keepStorage(module);
        module.addRunDependency('content');
        firstContent.then(({index, files}) => {
          module.playroomContent = contentOf(index, module);
          files.forEach((bytes, path) => writeInto(FS, '/content')(path, bytes));
          module.removeRunDependency('content');
        });
        FS.mkdir('/data');
        FS.mount(FS.filesystems.IDBFS, {}, '/data');
        module.addRunDependency('storage');
        FS.syncfs(true, (problem) => {
          if (problem) console.warn('storage: cannot load', problem);
          module.removeRunDependency('storage');
        });
      }],
      onFrameDrawn(frame) {
        if (frame >= 1 && !loading.hidden) {
          loading.hidden = true;
          performance.mark('playroom-first-frame');
        }
        window.playroomFrame = frame;
      },
      showGoodbye() {
        document.getElementById('goodbye').hidden = false;
        document.getElementById('canvas').style.visibility = 'hidden';
      },
    };
    const created = createPlayroom(options);
    await firstContent;
    window.playroom = await created;
  }

  start().catch((problem) => {
    loadingText.textContent = 'Playroom could not start: ' + problem;
    console.error(problem);
  });
})();
