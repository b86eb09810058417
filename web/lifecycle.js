// The page's side of the game's life: the phone's back gesture reaches the game as its back
// key, a phone turned upright hides it (the card asking to turn it back covers the game, which
// pauses), the first tap asks for the whole screen held sideways, and a game that quits
// leaves a card to start it again. (A hidden page reaches the game through SDL as a hidden
// window.)
(function () {
  var guarded = false;
  // Browsers ignore history entries added before the user has touched the page.
  function guardBack() {
    if (guarded) return;
    guarded = true;
    history.pushState({ quivvle: true }, '');
  }
  window.addEventListener('pointerdown', guardBack, true);
  window.addEventListener('keydown', guardBack, true);
  window.addEventListener('popstate', function () {
    if (!guarded || !Module.calledRun) return;
    guarded = false;
    Module._quivvle_back();
    guardBack();
  });

  // Matches exactly when index.html shows its turn card.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function turned() {
    if (upright.matches && Module.calledRun) Module._quivvle_upright();
  }
  if (upright.addEventListener) upright.addEventListener('change', turned);
  else upright.addListener(turned);

  // Browsers grant the whole screen and an orientation lock only inside a tap, and only some
  // do: asked once, at the first finger, and a refusal changes nothing. A mouse click on a
  // desktop page asks nothing.
  var askedForScreen = false;
  window.addEventListener('pointerdown', function (e) {
    if (askedForScreen || e.pointerType !== 'touch') return;
    askedForScreen = true;
    var page = document.documentElement;
    if (!page.requestFullscreen || document.fullscreenElement) return;
    page.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }, true);

  Module.onGameEnded = function () {
    var card = document.getElementById('ended');
    if (card) card.hidden = false;
  };
})();
