// The page's side of the game's life: the phone's back gesture reaches the game as its back
// key, and a game that quits leaves a card to start it again. (A hidden page reaches the game
// through SDL as a hidden window.)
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

  Module.onGameEnded = function () {
    var card = document.getElementById('ended');
    if (card) card.hidden = false;
  };
})();
