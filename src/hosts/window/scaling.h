// SPDX-License-Identifier: MIT
#pragma once

namespace hosts::window {

// How the 640 x 350 picture is scaled into the window.
enum class ScaleMode {
  kAspect,   // the PC monitor's 4:3 proportions: pixels 1.37 times taller than wide
  kInteger,  // every pixel a square block of a whole number of device pixels
};

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// Where the picture goes in a drawable area of `area` device pixels: as large as fits,
// centred, with black bars around it. kAspect: 4:3. kInteger: 640 x 350 times the largest
// whole factor that fits; in an area smaller than 640 x 350 the picture shrinks with square
// pixels instead. An empty area gives an empty rectangle.
Rect PictureRect(Size area, ScaleMode mode);

// The window sizes (in window points) that zooming steps through, smallest first: kAspect
// 640 x 480 times 1, 1.5, 2, 2.5 ...; kInteger 640 x 350 times 1, 2, 3 ... Step 0 is the
// smallest.
Size ZoomStep(int step, ScaleMode mode);

// The size a new window opens at: the largest zoom step that fits into the screen's usable
// area (`usable`, in window points) with room for the window's frame (32 x 64 points), or,
// when not even the smallest fits, that room itself.
Size OpeningSize(Size usable, ScaleMode mode);

// The size after Ctrl+plus (direction +1) or Ctrl+minus (-1) from the window's present size:
// the next zoom step above the largest one the window holds, as long as it fits into the
// usable area as OpeningSize counts it; or down to the step below, or to the step the window
// holds when it is larger than that step, but no larger than the largest step that fits.
// Never below step 0; where no step fits, the size stays.
Size ZoomedSize(Size current, int direction, Size usable, ScaleMode mode);

}  // namespace hosts::window
