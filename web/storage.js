// The browser's storage under /save, as the game's page keeps it (put in front of the game's
// script by the build): every write to IndexedDB ends, within a bounded time, in success or
// in a failure the save system hears of; a connection the browser closed (the site's data
// cleared while the game runs) is dropped and opened anew; and a tab that found the game
// open in another one takes the storage over once that tab has gone. One per page.
//
// Emscripten's IDBFS keeps every failure of a transaction to itself: its handlers read
// `this.error`, which is no transaction's, and nothing listens for an abort (a storage that
// is full refuses the write when it commits), so a failed save was never reported and the
// game waited for ever. Its two functions that use transactions are replaced below by ones
// that listen to the transaction itself; the rest of IDBFS is used as it is.

// How long a read or a write of the storage may take before it counts as failed.
Module.nsStorageMs = Module.nsStorageMs || 10000;

Module.nsMendStorage = function () {
  const storeName = IDBFS.DB_STORE_NAME;
  // A connection the browser has closed is of no more use: the next sync opens a new one.
  const forget = db => {
    for (const name in IDBFS.dbs) if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
  };
  // Runs `start(finish)` on a transaction of `db` and calls `callback` once: with the
  // result when it completes, with its error when it aborts or fails, or with a time-out.
  const within = (db, mode, callback, start) => {
    let done = false, tx;
    const timer = setTimeout(() => end(new DOMException("the browser's storage did not answer in time", 'TimeoutError')),
                             Module.nsStorageMs);
    const end = (err, result) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      if (err && tx) try { tx.abort(); } catch (e) {}
      callback(err || null, result);
    };
    try {
      tx = db.transaction([storeName], mode);
    } catch (e) {
      forget(db);  // "The database connection is closing"
      return end(e);
    }
    let result;
    tx.oncomplete = () => end(null, result);
    tx.onabort = () => end(tx.error || new DOMException('the write was abandoned', 'AbortError'));
    // A failed request aborts its transaction: onabort says so.
    try {
      start(tx.objectStore(storeName), r => { result = r; }, end);
    } catch (e) {
      end(e);
    }
  };

  IDBFS.getRemoteSet = (mount, callback) => {
    IDBFS.getDB(mount.mountpoint, (err, db) => {
      if (err) return callback(err);
      db.onclose = () => forget(db);
      db.onversionchange = () => { forget(db); db.close(); };
      const entries = {};
      within(db, 'readonly', callback, (store, keep) => {
        keep({ type: 'remote', db, entries });
        store.index('timestamp').openKeyCursor().onsuccess = e => {
          const cursor = e.target.result;
          if (!cursor) return;
          entries[cursor.primaryKey] = { timestamp: cursor.key };
          cursor.continue();
        };
      });
    });
  };

  IDBFS.reconcile = (src, dst, callback) => {
    const create = Object.keys(src.entries).filter(k => {
      const e2 = dst.entries[k];
      return !e2 || src.entries[k].timestamp.getTime() !== e2.timestamp.getTime();
    });
    const remove = Object.keys(dst.entries).filter(k => !src.entries[k]);
    if (!create.length && !remove.length) return callback(null);
    const db = src.type === 'remote' ? src.db : dst.db;
    within(db, 'readwrite', callback, (store, keep, fail) => {
      const check = err => { if (err) fail(err); };
      // Folders before the files in them; files removed before their folders.
      create.sort().forEach(path => {
        if (dst.type === 'local') {
          const req = store.get(path);
          req.onsuccess = () => IDBFS.storeLocalEntry(path, req.result, check);
        } else {
          IDBFS.loadLocalEntry(path, (err, entry) => err ? fail(err) : store.put(entry, path));
        }
      });
      remove.sort().reverse().forEach(path => {
        if (dst.type === 'local') IDBFS.removeLocalEntry(path, check);
        else store.delete(path);
      });
    });
  };
};

// Brings the storage up to date with /save, one sync at a time (a save made while one runs
// is taken by the next). The outcome waits in Module.nsStorage for the game's next frame. A
// connection the browser closed is opened anew and the sync tried once more at once.
Module.nsStorageSync = function () {
  const s = Module.nsStorage = Module.nsStorage || {};
  if (s.loadError || s.heldElsewhere) return;
  if (s.syncing) { s.again = true; return; }
  s.syncing = true;
  const run = retried => FS.syncfs(false, err => {
    if (err && !retried && err.name === 'InvalidStateError') return run(true);
    s.syncing = false;
    s.syncError = err ? Module.nsStorageProblem(err) : '';
    if (err) console.warn('the progress could not be stored', err);
    s.syncDone = (s.syncDone || 0) + 1;
    if (s.again) { s.again = false; Module.nsStorageSync(); }
  });
  run(false);
};

// Another tab held the storage when this one opened: it waits for the lock, and once it has
// it, reads what the other tab stored meanwhile into /save (this tab wrote nothing there
// while it waited). The game's next save point then merges and saves.
Module.nsStorageWaitForLock = function () {
  const s = Module.nsStorage;
  const pull = () => {
    if (s.pulling || s.pulled) return;
    s.pulling = true;
    FS.syncfs(true, err => {
      s.pulling = false;
      if (err) console.warn('the progress the other tab stored could not be read yet', err);
      else s.pulled = true;
    });
  };
  s.pull = pull;
  navigator.locks.request('numberstreet-save', () => {
    s.lockHeld = true;
    pull();
    return new Promise(() => {});  // held until the page goes away
  }).catch(() => {});
};

// Asked by the game at a save point while another tab held the storage: 1 once this tab has
// the lock and has read what is stored (it may then write), 0 while it waits.
Module.nsStorageTakeOver = function () {
  const s = Module.nsStorage || {};
  if (!s.heldElsewhere) return 1;
  if (!s.lockHeld) return 0;
  if (!s.pulled) { if (s.pull) s.pull(); return 0; }
  s.heldElsewhere = '';
  return 1;
};

// Mended before the page's first read of the storage, which starts once the script has run
// (emscripten calls the preInit functions from the last to the first).
Module.preInit = [].concat(Module.preInit || [], [Module.nsMendStorage]);
