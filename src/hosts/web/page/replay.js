// A replay in the page (loaded before the module's own code, after page.js): a link whose
// address holds a replay file after "#replay=" (in base64url) plays that game; a replay file
// dropped on the page, or chosen with its button, becomes such a link and plays at once, so
// the address is the link to share.
(function() {
  var prefix = "#replay=";

  function decode(text) {
    var base64 = text.replace(/-/g, "+").replace(/_/g, "/");
    while (base64.length % 4 != 0) base64 += "=";
    return atob(base64);
  }

  function encode(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return btoa(text).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }

  if (window.location.hash.indexOf(prefix) == 0) {
    try {
      Module["tarvoReplay"] = decode(window.location.hash.substring(prefix.length));
    } catch (e) {
      // Not base64: the game says so as it does of a broken file.
      Module["tarvoReplay"] = "";
    }
  }
  // Another replay put into the address plays that one.
  window.addEventListener("hashchange", function() { window.location.reload(); });

  function play(file) {
    file.arrayBuffer().then(function(buffer) {
      window.location.hash = prefix + encode(new Uint8Array(buffer));
    });
  }

  var stage = document.getElementById("stage");
  stage.addEventListener("dragover", function(event) { event.preventDefault(); });
  stage.addEventListener("drop", function(event) {
    event.preventDefault();
    var files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length > 0) play(files[0]);
  });

  var chooser = document.createElement("input");
  chooser.type = "file";
  chooser.id = "replay-file";
  chooser.accept = ".rpl,text/plain";
  chooser.hidden = true;
  chooser.addEventListener("change", function() {
    if (chooser.files.length > 0) play(chooser.files[0]);
  });
  var button = document.createElement("button");
  button.type = "button";
  button.id = "replay";
  button.textContent = "Replay a file";
  button.addEventListener("click", function() { chooser.click(); });
  var beside = document.getElementById("full-screen");
  beside.parentNode.insertBefore(chooser, beside.nextSibling);
  beside.parentNode.insertBefore(button, beside.nextSibling);
})();
