// The data folder: SDL's per-user folder lies under /libsdl, kept in the browser's IndexedDB.
// It is read in before the game starts and written back after every save (the game calls
// Module.quivvleSyncStorage), so nothing waits on a timer and a closed tab keeps what was saved.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('quivvle-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('quivvle: the stored data could not be read: ' + error);
    removeRunDependency('quivvle-storage');
  });
});

(function () {
  var syncing = false;
  var again = false;
  Module.storageSyncs = 0;
  Module.quivvleSyncStorage = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('quivvle: the data could not be stored: ' + error);
      else Module.storageSyncs++;
      if (again) {
        again = false;
        Module.quivvleSyncStorage();
      }
    });
  };
})();
