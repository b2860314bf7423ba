// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// The long tune of the win screen in 24 chunks, played in this order and then again from the
// first. The first switches to background music, plays two rests of length 2 and sets the
// length 12 for all later notes; no chunk sets a tempo.
inline constexpr std::array<std::string_view, 24> kWinTune = {
    "mbl02n00n00l12",                                         // 1
    "n36n34n33n34n37n22n17n10n39n37n36n37n39n22n17n10n42",    // 2
    "n41n40n41n48n46n45n46n48n46n45n46n49n22n17n10n46n34",    // 3
    "n49n34n48n29n46n29n44n29n46n29n48n29n46n29n44n29n46",    // 4
    "n29n48n29n46n29n44n29n43n29n41n36n32n29n41n25n42n25",    // 5
    "n44n25n44n25n46n44n42n41n39n32n27n20n41n25n42n25n44",    // 6
    "n25n44n25n46n44n42n41n39n32n27n20n37n20n39n20n41n20",    // 7
    "n41n20n42n41n39n37n36n24n17n12n37n20n39n20n41n20n41",    // 8
    "n20n42n41n39n37n36n17n12n05n36n34n33n34n37n22n17n10",    // 9
    "MBn39n37n36n37n41n22n17n10n42n41n40n41n48n46n45n46n48",  // 10
    "MBn46n45n46n49n22n17n10n46n22n48n22n49n22n48n22n46n22",  // 11
    "MBn45n22n46n27n41n27n42n27n39n27n37n30n25n18n36n29n24",  // 12
    "MBn17n34n10n14n17n34n17n36n17n38n17n21n24n34n17n36n17",  // 13
    "MBn38n17n36n17n34n17n33n17n31n17n33n17n34n17n36n17n33",  // 14
    "MBn17n29n17n34n17n36n17n38n17n21n24n34n17n36n17n38n17",  // 15
    "MBn36n17n34n17n33n17n31n17n36n17n33n17n29n17n34n17n14",  // 16
    "MBn10n34n17n36n17n38n17n21n24n34n17n36n17n38n17n36n17",  // 17
    "MBn34n17n33n17n31n17n33n17n34n17n36n17n33n17n29n17n34",  // 18
    "MBn17n36n17n38n17n21n24n34n17n36n17n38n17n36n17n34n17",  // 19
    "MBn33n17n31n17n36n17n33n17n29n17n34n17n13n10n36n34n33",  // 20
    "MBn34n37n22n17n10n39n37n36n37n39n22n17n10n42n41n40n41",  // 21
    "MBn48n46n45n46n48n46n45n46n49n22n17n10n46n22n48n22n49",  // 22
    "MBn22n48n22n46n22n45n22n46n27n41n27n42n27n39n27n37n32",  // 23
    "MBn29n25n36n24n29n33n34n34n34n34",                       // 24
};

// The key legend the win screen shows on row 25, columns 26 to 52, white on red.
inline constexpr std::string_view kWinLegend = " F1 Again..        F2 Quit ";

// ShowWin: greets the player on the board at row 6, column 26 ("Bravooo..... " and
// playerName) in one blinking color 25 to 31 drawn by NextRandom, then plays the long tune
// until F1 (result 1: another game) or F2 (result 0: quit). After the fourth chunk of every
// pass it shows the legend on row 25; at the end it discards waiting keys and redraws the
// status bar. Expects the board on screen, scroll rows 1 to 25 and background 14; the
// greeting stays, and the music already queued plays on.
void ShowWin(console::Console& con, rules::GameState& game, float& result);

}  // namespace screens
