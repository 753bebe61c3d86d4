// Drawing ahead: a tree not shown yet (a screen behind a cover) gets its
// first drawing's work done between frames, so the frame that shows it
// only draws.
#include <gtest/gtest.h>

#include "engine/render/DrawAhead.h"
#include "engine/render/TextCache.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Label.h"

using namespace engine;

namespace {
Label* AddLabel(View* parent, const char* name, const char* text) {
  View* v = parent->CreateChild(name);
  v->Rect().Stretch();
  auto* label = v->AddComponent<Label>();
  label->fontSize = 40;
  label->SetText(text);
  return label;
}
}  // namespace

TEST(DrawAhead, AHiddenTreeHasItsLinesRenderedBeforeItShowsAndHiddenPartsAreLeft) {
  engine::testing::Harness h;
  ASSERT_TRUE(h.Boot());
  View* screen = h.Root()->CreateChild("Screen");
  screen->Rect().Stretch();
  screen->SetActive(false);
  Label* shown = AddLabel(screen, "Title", "画在前面");
  View* panel = screen->CreateChild("Panel");
  AddLabel(panel, "Hidden", "藏着的字");
  panel->SetActive(false);
  AddLabel(screen, "Empty", "");

  DrawAhead::Queue(screen);
  DrawAhead::Queue(screen);  // once is enough
  EXPECT_TRUE(DrawAhead::Pending());
  const size_t lines = TextCache::Size();
  h.Step();
  EXPECT_EQ(TextCache::Size(), lines) << "the first frame shows as soon as it can: nothing ahead in it";
  h.Step();  // on the manual clock the walk runs to its end in one frame
  EXPECT_FALSE(DrawAhead::Pending());
  EXPECT_FALSE(screen->ActiveInHierarchy());
  EXPECT_EQ(TextCache::Size(), lines + 1) << "the shown label's one line; not the hidden panel's";
  TextCache::Get(shown->GetFont(), "画在前面");
  EXPECT_EQ(TextCache::Size(), lines + 1) << "the line drawn ahead is the one the frame will draw";

  // A tree shown before its turn, or destroyed, is dropped without a walk.
  View* other = h.Root()->CreateChild("Other");
  AddLabel(other, "Late", "已经显示");
  DrawAhead::Queue(other);
  DrawAhead::Queue(panel);
  View::Destroy(panel);
  h.Step();
  EXPECT_FALSE(DrawAhead::Pending());
  EXPECT_EQ(TextCache::Size(), lines + 1);
}
