// The Install button: shown where the browser offers to install the page as an app (its
// beforeinstallprompt event), and only over the game's menu, where it covers nothing in play.
// A press opens the browser's own question; an offer is good for one question, and the browser
// makes a new one if the player said no.
(function () {
  var offer = null;
  var button = null;
  function onMenu() {
    return !!Module.calledRun && Module.ccall('quivvle_where', 'string', ['string'], ['PlayButton']) !== '';
  }
  function update() {
    if (button) button.hidden = !(offer && onMenu());
  }
  window.addEventListener('beforeinstallprompt', function (event) {
    event.preventDefault();
    offer = event;
    update();
  });
  window.addEventListener('appinstalled', function () {
    offer = null;
    update();
  });
  document.addEventListener('DOMContentLoaded', function () {
    button = document.getElementById('install');
    button.addEventListener('click', function () {
      if (!offer) return;
      var asked = offer;
      offer = null;
      update();
      asked.prompt();
    });
    setInterval(update, 500);
  });
})();
