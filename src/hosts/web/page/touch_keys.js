// The on-screen keys of the page (loaded before the module's own code, after page.js): on a
// touch screen or in a narrow window the keys the game needs stand below the picture, or
// beside it in landscape (Help's viewer scrolls by PgUp, PgDn and the arrows), and a text
// field brings up the device's own keyboard for the letters of the name. A tap hands the key
// to the game as a key press on the stage, so the game reads it as it reads the keyboard's.
(function() {
  var stage = document.getElementById("stage");
  var keys = document.getElementById("touch-keys");
  var typeHere = document.getElementById("type-here");
  var bar = document.getElementById("bar");
  var keysShown = window.matchMedia("(pointer: coarse), (max-width: 700px)");
  // The least room the keys take: their height below the picture (six rows of 44 px, the gaps
  // and the padding), their width beside it.
  var KEYS_HEIGHT = 310;
  var KEYS_WIDTH = 300;

  function press(key) {
    stage.dispatchEvent(new KeyboardEvent("keydown", {key: key, bubbles: true, cancelable: true}));
  }

  keys.addEventListener("click", function(event) {
    var button = event.target.closest("button[data-key]");
    if (button) press(button.getAttribute("data-key"));
  });
  // A tap on a key leaves the focus where it was, so the text field keeps the device's
  // keyboard up.
  keys.addEventListener("mousedown", function(event) {
    if (event.target.closest("button")) event.preventDefault();
  });

  // What is typed into the text field goes to the game character by character; the field
  // stays empty. Keys without a character (Enter, Backspace, the function keys) go at once.
  function typed() {
    var text = typeHere.value;
    typeHere.value = "";
    Array.from(text).forEach(press);
  }
  typeHere.addEventListener("input", function(event) {
    if (!event.isComposing) typed();
  });
  typeHere.addEventListener("compositionend", typed);
  typeHere.addEventListener("keydown", function(event) {
    var key = event.key;
    if (event.isComposing || event.ctrlKey || event.altKey || event.metaKey) return;
    if (key.length < 2 || key == "Unidentified" || key == "Process" || key == "Tab") return;
    event.preventDefault();
    press(key);
  });

  // With the keys shown, the stage is as wide as the screen allows at 4:3, with room left
  // for the keys below it (portrait) or beside it, with the bar under them (landscape);
  // page.js fits the picture in,
  // inside the stage's border (where the focus is seen).
  function layout() {
    var edge = stage.offsetWidth - stage.clientWidth;  // the border, both sides
    if (!keysShown.matches) {
      stage.style.width = "";
      stage.style.height = "";
    } else if (window.innerWidth > window.innerHeight) {
      var height = window.innerHeight;  // the bar stands under the keys
      var width = Math.floor((height - edge) * 4 / 3) + edge;
      stage.style.height = height + "px";
      width = Math.max(edge + 4, Math.min(width, window.innerWidth - KEYS_WIDTH));
      stage.style.width = width + "px";
    } else {
      var room = window.innerHeight - bar.offsetHeight - KEYS_HEIGHT;
      var tall = Math.floor((window.innerWidth - edge) * 3 / 4) + edge;
      stage.style.width = window.innerWidth + "px";
      stage.style.height = Math.max(edge + 3, Math.min(tall, room)) + "px";
    }
    if (Module["tarvoLayout"]) Module["tarvoLayout"]();
  }
  window.addEventListener("resize", layout);
  if (keysShown.addEventListener) keysShown.addEventListener("change", layout);
  layout();
})();
