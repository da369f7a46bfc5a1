// Runs in the page before the game starts.

// The query string gives some of the command line: ?seed=7&verbose is --seed 7 --verbose. Only
// options that choose what is played: a link must not move the saves or write files elsewhere.
Module['arguments'] = [];
var fromQuery = ['seed', 'scene', 'verbose', 'ads'], flags = ['verbose'];
new URLSearchParams(location.search).forEach(function (value, key) {
  if (fromQuery.indexOf(key) < 0) {
    console.warn('orbitfall: ignored ?' + key + ' (the page takes ' + fromQuery.join(', ') + ')');
    return;
  }
  Module['arguments'].push('--' + key);
  if (flags.indexOf(key) < 0) Module['arguments'].push(value);
});

// Saves and settings live in IndexedDB, mounted at /persist and read in before main starts. The
// game writes to memory and calls orbitfallPersist() after each file it replaces; writes that come
// while a copy is running are taken by one more copy after it. The browser is asked to keep them
// when it clears storage under pressure (it may refuse; a site the player returns to gets it).
if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('persist');
  FS.syncfs(true, function (err) {
    if (err) console.warn('orbitfall: the saved data could not be read: ' + err);
    removeRunDependency('persist');
  });
});

(function () {
  var copying = false, again = false;
  // True while a copy runs or one more is due after it (the page's tests wait for that).
  Module['orbitfallPersistBusy'] = function () { return copying || again; };
  Module['orbitfallPersist'] = function persist() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('orbitfall: the saved data could not be stored: ' + err);
      if (again) {
        again = false;
        persist();
      }
    });
  };
})();
