// Widgets driven through the real input system: buttons (click versus
// drag-off), opacity groups that block touches or let them through, and the
// text input with IME composition, limits and editing keys.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/Harness.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/TextInput.h"

using namespace engine;
using engine::testing::Harness;

namespace {
View* Box(View* parent, const char* name, Rect r) {
  View* v = parent->CreateChild(name);
  v->Rect().Place({0, 0}, r.Size(), r.Min());
  v->AddComponent<Image>();
  return v;
}
}  // namespace

class WidgetsInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.Boot());
    bv = Box(h.Root(), "Button", {100, 100, 200, 100});
    button = bv->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
  }
  Harness h;
  View* bv = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(WidgetsInput, DragOffTheButtonIsNoClick) {
  Input::InjectPointerDown({200, 150});
  h.Step();
  EXPECT_TRUE(button->IsPressed());
  Input::InjectPointerMove({600, 900});
  Input::InjectPointerUp({600, 900});
  h.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
  // Sliding back on before release still clicks.
  Input::InjectPointerDown({200, 150});
  Input::InjectPointerMove({600, 900});
  Input::InjectPointerMove({210, 160});
  Input::InjectPointerUp({210, 160});
  h.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsInput, OpacityGroupsBlockOrPassTouches) {
  View* cover = Box(h.Root(), "Cover", {0, 0, 1080, 1920});
  cover->GetComponent<Image>()->color = Color::Clear();
  h.TapAt({200, 150});
  EXPECT_EQ(clicks, 0);  // the transparent cover swallows it
  auto* group = cover->AddComponent<OpacityGroup>();
  group->blocksRaycasts = false;
  ASSERT_TRUE(h.Tap("Button")) << h.LastError();
  EXPECT_EQ(clicks, 1);
  // A non-interactable group over the button itself: the tap is caught, no click.
  auto* own = bv->AddComponent<OpacityGroup>();
  own->interactable = false;
  ASSERT_TRUE(h.Tap("Button")) << h.LastError();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsInput, TextInputTakesCompositionLimitsAndKeys) {
  View* field = Box(h.Root(), "Name", {100, 800, 800, 120});
  auto* input = field->AddComponent<TextInput>();
  input->characterLimit = 4;
  input->SetPlaceholder("请输入姓名");
  std::vector<std::string> changes;
  std::string submitted;
  input->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
  input->onSubmit.Add([&](const std::string& s) { submitted = s; });
  h.Step();
  EXPECT_TRUE(input->PlaceholderLabel()->GetView()->ActiveSelf());

  // Typing before focus does nothing.
  input->OnTextInput("x");
  EXPECT_EQ(input->Text(), "");
  ASSERT_TRUE(h.Tap("Name")) << h.LastError();
  ASSERT_TRUE(input->Focused());
  EXPECT_EQ(Input::TextFocus(), input);

  // The IME composes: shown underlined at the caret, not yet text.
  input->OnTextEditing("zhang", 5, 0);
  h.Step();
  EXPECT_EQ(input->Text(), "");
  EXPECT_EQ(input->TextLabel()->DisplayText(), "zhang");
  EXPECT_TRUE(input->UnderlineView()->ActiveSelf());
  EXPECT_FALSE(input->PlaceholderLabel()->GetView()->ActiveSelf());
  input->OnTextKey(TextKey::Backspace);  // the IME's own backspace
  EXPECT_EQ(input->Text(), "");
  // Committed: the composition ends and the word becomes text.
  input->OnTextEditing("", 0, 0);
  input->OnTextInput("张三");
  h.Step();
  EXPECT_EQ(input->Text(), "张三");
  EXPECT_FALSE(input->UnderlineView()->ActiveSelf());
  // The limit is in characters: only two more fit; line breaks are dropped.
  input->OnTextInput("丰\n年华");
  EXPECT_EQ(input->Text(), "张三丰年");
  // Editing keys move by characters, not bytes.
  input->OnTextKey(TextKey::Left);
  input->OnTextKey(TextKey::Backspace);
  EXPECT_EQ(input->Text(), "张三年");
  input->OnTextKey(TextKey::Home);
  input->OnTextKey(TextKey::Delete);
  EXPECT_EQ(input->Text(), "三年");
  EXPECT_EQ(input->Caret(), 0u);
  EXPECT_EQ(changes, (std::vector<std::string>{"张三", "张三丰年", "张三年", "三年"}));
  // Enter submits and ends editing.
  input->OnTextKey(TextKey::Enter);
  EXPECT_EQ(submitted, "三年");
  EXPECT_FALSE(input->Focused());
  EXPECT_EQ(Input::TextFocus(), nullptr);
}

TEST_F(WidgetsInput, TextInputEndsEditingOnAPressElsewhereOrWhenHidden) {
  View* field = Box(h.Root(), "Name", {100, 800, 800, 120});
  auto* input = field->AddComponent<TextInput>();
  std::string ended = "-";
  input->onEndEdit.Add([&](const std::string& s) { ended = s; });
  ASSERT_TRUE(h.Tap("Name"));
  input->OnTextEditing("li", 2, 0);
  ASSERT_TRUE(h.Tap("Button"));
  EXPECT_FALSE(input->Focused());
  EXPECT_EQ(ended, "");
  EXPECT_EQ(input->Composition(), "");  // an unfinished composition is dropped
  // Programmatic text (a random name) obeys the limit and needs no focus.
  input->characterLimit = 3;
  input->SetText("欧阳修文");
  EXPECT_EQ(input->Text(), "欧阳修");
  ASSERT_TRUE(h.Tap("Name"));
  field->SetActive(false);
  EXPECT_FALSE(input->Focused());
  EXPECT_EQ(Input::TextFocus(), nullptr);
}
