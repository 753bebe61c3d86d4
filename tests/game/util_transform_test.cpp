/*
 * Builds small view trees and checks the helpers that hide or destroy a view's children.
 * Destruction is only queued until Scene::FlushDestroyed runs, so tests flush before they look at
 * the result. Marker components log their view's name to a global list, which shows the order of
 * destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "examyear/util/TransformUtil.h"

using engine::Scene;
using engine::View;

namespace {
// Shared by the tests in this file, so each clears it after flushing to keep its names out of the
// next.
std::vector<std::string> g_destroyed;

class Marker : public engine::Component {
 protected:
  void OnDestroy() override { g_destroyed.push_back(GetView()->Name()); }
};

View* FillList(View* parent, int count) {
  View* list = parent->CreateChild("List");
  for (int i = 0; i < count; ++i) list->CreateChild("Item" + std::to_string(i))->AddComponent<Marker>();
  return list;
}
}  // namespace

TEST(UtilTransformUtil, HideChildrenLeavesTheHeadAsItWas) {
  Scene scene;
  View* list = FillList(scene.Root(), 4);
  list->Child(0)->SetActive(false);
  TransformUtil::HideChildren(list, 1);
  EXPECT_FALSE(list->Child(0)->ActiveSelf());  // untouched, not re-shown
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(list->Child(i)->ActiveSelf());

  list->Child(0)->SetActive(true);
  TransformUtil::HideChildren(list, 4);  // nothing at or past the end
  TransformUtil::HideChildren(list, 9);
  EXPECT_TRUE(list->Child(0)->ActiveSelf());
  // A negative start counts as 0 and hides the whole list.
  TransformUtil::HideChildren(list, -1);
  EXPECT_FALSE(list->Child(0)->ActiveSelf());
  TransformUtil::HideChildren(nullptr, 0);
  Scene::FlushDestroyed();
  g_destroyed.clear();
}

TEST(UtilTransformUtil, DestroyChildrenIsDeferredAndGoesLastToFirst) {
  Scene scene;
  View* list = FillList(scene.Root(), 3);
  // The exact comparison below needs a log free of earlier names.
  g_destroyed.clear();
  TransformUtil::DestroyChildren(list);
  EXPECT_EQ(list->ChildCount(), 3u);  // still usable this frame
  Scene::FlushDestroyed();
  EXPECT_EQ(list->ChildCount(), 0u);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Item2", "Item1", "Item0"}));
  // Only the children go; the parent stays in the tree.
  EXPECT_EQ(scene.Root()->Find("List"), list);

  TransformUtil::DestroyChildren(list);  // empty: nothing
  TransformUtil::DestroyChildren(nullptr);
  Scene::FlushDestroyed();
  EXPECT_EQ(g_destroyed.size(), 3u);
}

TEST(UtilTransformExtension, GetRectTransformOfAComponent) {
  Scene scene;
  View* v = scene.Root()->CreateChild("Card");
  auto* marker = v->AddComponent<Marker>();
  // Compares addresses: the result must be the view's own rect, not a copy.
  EXPECT_EQ(TransformExtension::GetRectTransform(marker), &v->Rect());
  EXPECT_EQ(TransformExtension::GetRectTransform(nullptr), nullptr);
  Scene::FlushDestroyed();
  g_destroyed.clear();
}
