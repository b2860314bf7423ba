// The screen as text for assistive technology (loaded before the module's own code, after
// page.js): the mirror holds the 25 rows the game shows, the title described in words, and
// what changed is said politely: what the board asks for when it comes (the name or a
// guess), a new line of the history with its answer, the win's greeting, and what the bottom
// row says when it is not the key row (a prompt, the pause, the win's keys, the help viewer's
// position).
(function() {
  var mirror = document.getElementById("mirror");
  var said = document.getElementById("said");
  var TITLE = "Tarvolenquistramonde v(1.0)";
  var ON_THE_TITLE = TITLE + ", the title: F1 plays, F2 quits.";
  var MOST_SAID = 8;  // lines kept in the log of what changed
  var rows = [];
  for (var i = 0; i < 25; i++) rows.push(mirror.appendChild(document.createElement("div")));
  var shown = [];         // the lines on the screen, none for the title
  var onTitle = false;

  function say(words) {
    var line = document.createElement("div");
    line.textContent = words;
    said.appendChild(line);
    while (said.childNodes.length > MOST_SAID) said.removeChild(said.firstChild);
  }

  function spoken(line) { return line.replace(/\s+/g, " ").trim(); }
  function isBoard(lines) {
    return lines.length == 25 && lines[0].indexOf(TITLE) >= 0 &&
           lines[2].indexOf("Your Name:") >= 0;
  }
  // The lines of the history (rows 7 to 24) that are not blank.
  function historyOf(lines) {
    return lines.slice(6, 24).map(spoken).filter(function(line) { return line != ""; });
  }

  Module["tarvoScreenText"] = function(text) {
    if (text == null) {
      if (onTitle) return;
      onTitle = true;
      shown = [];
      rows.forEach(function(row, i) { row.textContent = i ? "" : ON_THE_TITLE; });
      say(ON_THE_TITLE);
      return;
    }
    onTitle = false;
    var lines = text.split("\n");
    var before = shown;
    lines.forEach(function(line, i) {
      if (before[i] !== line && rows[i]) rows[i].textContent = line;
    });
    var news = [];
    if (isBoard(lines) && !isBoard(before)) {
      // The board comes (after the title or Help): what it asks for, the name or a guess.
      var name = spoken(lines[2]);
      news.push(name == "Your Name:" ? name : spoken(lines[4]));
    } else if (isBoard(before) && isBoard(lines)) {
      var old = historyOf(before);
      historyOf(lines).forEach(function(line) {
        if (old.indexOf(line) < 0) news.push(line);
      });
      var greeting = spoken(lines[5]);
      if (greeting && greeting != spoken(before[5])) news.push(greeting);
    }
    var bottom = spoken(lines[24] || "");
    if (bottom && bottom != spoken(before[24] || "") && bottom.indexOf("F1 Help") != 0) {
      news.push(bottom);
    }
    news.forEach(say);
    shown = lines;
  };
})();
