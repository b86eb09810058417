// The page's side of the share button (app/browser/BrowserShareService.cpp): the system share
// sheet with the share card as a PNG file where the browser shares files, else the text and
// the page's address; where there is no sheet (or it fails), the text and address copied.
// Closing the sheet is the player's choice, not a failure.
Module.quivvleShare = function (text, imagePath, subject) {
  var kShared = 0, kCopied = 1, kFailed = 2;
  var address = location.origin + location.pathname;
  var done = function (outcome) { Module._quivvle_share_done(outcome); };
  var copy = function () {
    if (!navigator.clipboard) return done(kFailed);
    navigator.clipboard.writeText(text + ' ' + address).then(function () { done(kCopied); }, function () { done(kFailed); });
  };
  if (!navigator.share) return copy();
  var data = { title: subject, text: text, url: address };
  try {
    var card = [new File([FS.readFile(imagePath)], 'Quivvle.png', { type: 'image/png' })];
    // Apps that take a file often drop the url: the address goes in the text.
    if (navigator.canShare && navigator.canShare({ files: card })) data = { title: subject, text: text + ' ' + address, files: card };
  } catch (e) {
    // No picture in the data folder: the text alone.
  }
  navigator.share(data).then(function () { done(kShared); }, function (error) {
    if (error && error.name === 'AbortError') done(kShared);
    else copy();
  });
};
