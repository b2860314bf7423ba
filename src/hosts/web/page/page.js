// The page around the game (loaded before the module's own code): the canvas scaled to the
// PC monitor's 4:3 and centred, full screen on the button or Alt+Enter, the focus that gives
// the game the keys, the help text put into the module's files before the game starts, and
// the line that says the game has ended, with a button for another game.
(function() {
  var stage = document.getElementById("stage");
  var canvas = document.getElementById("screen");
  var notice = document.getElementById("notice");
  var hint = document.getElementById("hint");
  var fullScreenButton = document.getElementById("full-screen");
  var running = true;

  // The largest 4:3 rectangle of whole device pixels that fits the stage.
  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.floor(stage.clientWidth * ratio);
    var height = Math.floor(stage.clientHeight * ratio);
    width = Math.max(4, Math.min(width, Math.floor(height * 4 / 3)));
    height = Math.floor(width * 3 / 4);
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
  }
  Module["tarvoLayout"] = layout;
  window.addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  layout();

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function() {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function() {});
    }
    stage.focus();
  }
  Module["tarvoFullScreen"] = toggleFullScreen;
  fullScreenButton.addEventListener("click", toggleFullScreen);

  function showHint() { hint.hidden = !running || document.activeElement === stage; }
  stage.addEventListener("focus", showHint);
  stage.addEventListener("blur", showHint);
  stage.addEventListener("pointerdown", function() { stage.focus(); });
  stage.focus();
  showHint();

  // A page that comes back into view shows the blinking cursor at once.
  document.addEventListener("visibilitychange", function() {
    if (Module["tarvoWake"]) Module["tarvoWake"]();
  });

  Module["onFirstPicture"] = function() { notice.textContent = ""; };

  Module["tarvoEnded"] = function(words) {
    running = false;
    showHint();
    fullScreenButton.hidden = true;
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
    // The last screen stays on the canvas; the words and the button go beside it.
    var ended = document.getElementById("ended");
    ended.textContent = words ? "The game stopped: " + words + " " : "The game has ended. ";
    var again = document.createElement("button");
    again.type = "button";
    again.textContent = "Play again";
    again.addEventListener("click", function() { window.location.reload(); });
    ended.appendChild(again);
    again.focus();
    if (words) console.error("tarvo: " + words);
  };

  // A reload or closing the tab while the game is under way asks first; on the title and
  // after the end it does not.
  var inGame = false;
  Module["tarvoInGame"] = function(playing) { inGame = playing; };
  window.addEventListener("beforeunload", function(event) {
    if (!inGame) return;
    event.preventDefault();
    event.returnValue = "";
  });

  Module["onAbort"] = function(what) {
    running = false;
    showHint();
    notice.textContent = "The game could not go on (" + what + "). Reload the page to start again.";
  };

  // The help text is fetched while the module loads; the game starts once it is in the
  // module's folder (or known to be missing, which Help then says).
  var helpText = fetch("readme.hlp")
                     .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
                     .catch(function() { return null; });
  Module["preRun"] = [function() {
    FS.mkdir("/game");
    FS.chdir("/game");
    addRunDependency("readme.hlp");
    helpText.then(function(bytes) {
      if (bytes) FS.writeFile("/game/readme.hlp", new Uint8Array(bytes));
      removeRunDependency("readme.hlp");
    });
  }];
})();
