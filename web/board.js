// The page's own origin as the game's online board, only when the server that sent the page
// says it has one: its /api/health answers with the build the board verifies (web/serve.js
// --board hands it on to the board). It is asked while the game downloads, and the game starts
// once the answer has come (or after three seconds), with --board and the page's origin.
//
// A page that was served with a board keeps it while the board cannot be reached (a start from
// the worker's cache with no network, a board down for a moment): its record then waits for the
// board, as a native game's does, instead of going to the stand-in. A server that answers that
// it has no board (a 404) ends that.
(function () {
  var remembered = 'quivvle-board';
  var said = fetch('/api/health', { cache: 'no-store', headers: { Accept: 'application/json' } })
    .then(function (res) {
      if (res.status === 404) return false;
      if (!res.ok) return null;
      return res.json().then(function (health) { return typeof health.build === 'string'; }, function () { return false; });
    })
    .catch(function () { return null; });
  var waited = new Promise(function (resolve) { setTimeout(function () { resolve(null); }, 3000); });

  function storage(action) {
    try {
      return action(window.localStorage);
    } catch (e) {
      return null; // no storage in this browser or window: the answer of this visit only
    }
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    addRunDependency('quivvle-board');
    Promise.race([said, waited]).then(function (hasBoard) {
      if (hasBoard === true) storage(function (s) { s.setItem(remembered, '1'); });
      if (hasBoard === false) storage(function (s) { s.removeItem(remembered); });
      var known = hasBoard === null && storage(function (s) { return s.getItem(remembered) === '1'; });
      // The page's own list, which the runtime took as the game's command line when it loaded.
      if ((hasBoard === true || known) && Array.isArray(Module.arguments)) Module.arguments.push('--board', location.origin);
      removeRunDependency('quivvle-board');
    });
  });
})();
