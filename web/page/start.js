// Starts the app on this page: fetches what the first screens need (the logo, the consent, the menu)
// with a progress bar, loads the lasting storage (IndexedDB) into /data, then runs the module. Game and
// story folders are fetched later, when the app opens them. A service worker keeps every fetched file
// in the browser's cache storage, so a second visit, and play offline, need no network.
'use strict';

(() => {
  const CONTENT = 'content/';
  const PARALLEL = 6;
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const bar = document.querySelector('#progress div');

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch((problem) => console.warn('no offline cache:', problem));
  }

  // Fetches `paths` (content files) with a few at a time; calls `written(path, bytes)` for each and
  // `progress(0..1)` by bytes. Resolves true when every one arrived.
  async function fetchFiles(paths, sizes, written, progress) {
    const total = paths.reduce((sum, path) => sum + (sizes[path] || 0), 0) || 1;
    let done = 0;
    let ok = true;
    const queue = paths.slice();
    async function worker() {
      while (queue.length) {
        const path = queue.shift();
        try {
          const reply = await fetch(CONTENT + encodeURI(path));
          if (!reply.ok) throw new Error('HTTP ' + reply.status);
          written(path, new Uint8Array(await reply.arrayBuffer()));
        } catch (problem) {
          console.warn('content: cannot fetch', path, String(problem));
          ok = false;
        }
        done += sizes[path] || 0;
        progress(Math.min(1, done / total));
      }
    }
    await Promise.all(Array.from({length: PARALLEL}, worker));
    return ok;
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
      has: (name) => Object.prototype.hasOwnProperty.call(index.files, name.replace(/^\/+/, '')),
      isLoaded: (folder) => !index.folders[folder] || loaded.has(folder),
      fetchFolder(folder, progress) {
        if (this.isLoaded(folder)) return Promise.resolve(true);
        if (!pending.has(folder)) {
          const started = fetchFiles(index.folders[folder], index.files, writeInto(module.FS, '/content'), progress)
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

  async function start() {
    const index = await (await fetch(CONTENT + 'index.json', {cache: 'no-cache'})).json();
    const startFiles = new Map();
    const firstOk = await fetchFiles(index.start, index.files, (path, bytes) => startFiles.set(path, bytes),
      (fraction) => { bar.style.width = (100 * fraction).toFixed(1) + '%'; });
    if (!firstOk) loadingText.textContent = 'Some pictures could not be loaded.';
    const options = {
      canvas: document.getElementById('canvas'),
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      preRun: [(module) => {
        const FS = module.FS;
        module.playroomContent = contentOf(index, module);
        module.playroomStorage = keepStorage(module);
        startFiles.forEach((bytes, path) => writeInto(FS, '/content')(path, bytes));
        startFiles.clear();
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
    window.playroom = await createPlayroom(options);
  }

  start().catch((problem) => {
    loadingText.textContent = 'Playroom could not start: ' + problem;
    console.error(problem);
  });
})();
