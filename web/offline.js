// Registers the service worker (web/sw.js) once the game has started: by then the page has
// every file, and the worker's first caching finds them in the browser's cache instead of
// downloading them a second time. Every start also asks whether the build changed, so a new
// build takes over from the next visit on.
(function () {
  if (!('serviceWorker' in navigator)) return;
  window.quivvleGameStarted = function () {
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      // Offline the question fails, and the cached build is the one to play.
      registration.update().catch(function () {});
    }, function (error) {
      console.error('quivvle: no offline copy: ' + error);
    });
  };
})();
