// SPDX-License-Identifier: MIT
#include "hosts/window/scaling.h"

#include <gtest/gtest.h>

namespace hosts::window {
namespace {

TEST(PictureRect, FourToThreeCentred) {
  struct Case {
    Size area;
    Rect expected;
  };
  const Case cases[] = {
      {{640, 480}, {0, 0, 640, 480}},        // the picture shown 1.37 times taller: 350 -> 480
      {{1920, 1080}, {240, 0, 1440, 1080}},  // wide: bars left and right
      {{1000, 1000}, {0, 125, 1000, 750}},   // tall: bars above and below
      {{2880, 1800}, {240, 0, 2400, 1800}},  // a high-DPI drawable, counted in device pixels
      {{641, 480}, {0, 0, 640, 480}},        // an odd pixel left over stays at the right
      {{0, 480}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureRect(c.area, ScaleMode::kAspect), c.expected) << c.area.w << "x" << c.area.h;
  }
}

TEST(PictureRect, WholeFactorsCentred) {
  struct Case {
    Size area;
    Rect expected;
  };
  const Case cases[] = {
      {{640, 350}, {0, 0, 640, 350}},         {{1280, 720}, {0, 10, 1280, 700}},  // factor 2
      {{1920, 1080}, {0, 15, 1920, 1050}},                                        // factor 3
      {{2560, 1440}, {0, 20, 2560, 1400}},                                        // factor 4
      {{1919, 1080}, {319, 190, 1280, 700}},   // one pixel short of 3: back to 2
      {{3840, 1000}, {1280, 150, 1280, 700}},  // the height decides
      {{320, 400}, {0, 112, 320, 175}},        // smaller than the picture: square pixels shrink
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureRect(c.area, ScaleMode::kInteger), c.expected) << c.area.w << "x" << c.area.h;
  }
}

TEST(ZoomStep, StepsOfEachMode) {
  EXPECT_EQ(ZoomStep(0, ScaleMode::kAspect), (Size{640, 480}));
  EXPECT_EQ(ZoomStep(1, ScaleMode::kAspect), (Size{960, 720}));
  EXPECT_EQ(ZoomStep(2, ScaleMode::kAspect), (Size{1280, 960}));
  EXPECT_EQ(ZoomStep(0, ScaleMode::kInteger), (Size{640, 350}));
  EXPECT_EQ(ZoomStep(2, ScaleMode::kInteger), (Size{1920, 1050}));
  EXPECT_EQ(ZoomStep(-1, ScaleMode::kInteger), (Size{640, 350}));
}

TEST(OpeningSize, LargestStepThatFitsTheUsableArea) {
  struct Case {
    Size usable;
    ScaleMode mode;
    Size expected;
  };
  const Case cases[] = {
      {{1920, 1050}, ScaleMode::kAspect, {1280, 960}},  // 960 + frame fits 1050
      {{1920, 1000}, ScaleMode::kAspect, {960, 720}},   // it does not fit 1000
      {{1366, 740}, ScaleMode::kAspect, {640, 480}},    // a small laptop
      {{1920, 1050}, ScaleMode::kInteger, {1280, 700}},
      {{3840, 2110}, ScaleMode::kInteger, {3200, 1750}},
      {{600, 400}, ScaleMode::kAspect, {568, 336}},  // not even the smallest: the room itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpeningSize(c.usable, c.mode), c.expected) << c.usable.w << "x" << c.usable.h;
  }
}

TEST(ZoomedSize, PlusAndMinusStepThroughWhatFits) {
  const Size usable{1920, 1050};
  struct Case {
    Size current;
    int direction;
    Size expected;
  };
  const Case cases[] = {
      {{640, 480}, +1, {960, 720}},    {{960, 720}, +1, {1280, 960}},
      {{1280, 960}, +1, {1280, 960}},  // 1600 x 1200 would not fit: stays
      {{1000, 800}, +1, {1280, 960}},  // a resized window goes on from the step it holds
      {{1000, 800}, -1, {960, 720}},   // and comes back to that step first
      {{960, 720}, -1, {640, 480}},    {{640, 480}, -1, {640, 480}},  // never below the smallest
      {{500, 400}, +1, {640, 480}},                                   // from below the smallest
      {{1920, 1050}, -1, {1280, 960}},  // maximised: down to what fits with its frame
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomedSize(c.current, c.direction, usable, ScaleMode::kAspect), c.expected)
        << c.current.w << "x" << c.current.h << " " << c.direction;
  }
  EXPECT_EQ(ZoomedSize({640, 350}, +1, usable, ScaleMode::kInteger), (Size{1280, 700}));
  EXPECT_EQ(ZoomedSize({1280, 700}, +1, usable, ScaleMode::kInteger), (Size{1280, 700}));
  EXPECT_EQ(ZoomedSize({1280, 700}, -1, usable, ScaleMode::kInteger), (Size{640, 350}));
}

}  // namespace
}  // namespace hosts::window
