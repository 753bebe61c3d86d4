/*
 * Plays a timed progress animation over the exam and then calls the result screen. Open resets the
 * bar and builds one sequence: the bar fills while the paper shakes, and a callback at the end
 * brings up the result with its sound and music. The sequence's length is PROGRESS_TIME whether or
 * not the bar exists.
 */
#include "examyear/exam/Window_ExamProgress.h"

#include "engine/assets/Assets.h"
#include "engine/tween/Tweens.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "examyear/audio/UIAudioManager.h"
#include "examyear/data/GamePath.h"
#include "examyear/exam/Mission_ExamEnd.h"
#include "examyear/shell/MissionDirector.h"
#include "examyear/shell/ShellKit.h"
#include "examyear/ui/Palette.h"
#include "examyear/ui/TypeScale.h"

using engine::TextAlign;
using engine::View;

void Window_ExamProgress::Open() {
  windowState = true;
  GameBase::Open();
  ContentGroup()->alpha = 1;
  engine::Image* bar = ref_bar.Get();
  // The tween starts from the bar's current value, so a bar left full by an earlier opening would
  // not move without this reset.
  if (bar) bar->fillAmount = 0;
  engine::SequencePtr seq = RestartSequence();
  if (bar)
    seq->Append(engine::Tweens::To<float>([bar] { return bar->fillAmount; }, [bar](float a) { bar->fillAmount = a; },
                                          1.0f, PROGRESS_TIME, bar)
                    ->SetEase(engine::Ease::Linear));
  else
    seq->AppendInterval(PROGRESS_TIME);
  if (View* pencil = ref_pencil.Get())
    seq->Join(engine::Tweens::PunchRotation(pencil, {0, 0, 8}, PROGRESS_TIME, 12, 0.6f));
  // The callback holds this window's pointer, so the window must outlive the sequence.
  seq->AppendCallback([this] { OnAnimCallback_ExamProgress_Start(); });
}

void Window_ExamProgress::Close() {
  windowState = false;
  Kill();
  CloseWithNoTransition();
}

void Window_ExamProgress::OnAnimCallback_ExamProgress_Start() {
  MissionDirector::s()->Call<Mission_ExamEnd>();
  UIAudioManager::PlaySound("Complete");
  UIAudioManager::s()->PlayMusic("End");
}

void Window_ExamProgress::RegisterLayout() {
  engine::Assets::RegisterLayout(std::string(GamePath::WindowPath) + std::string(TypeName), [] {
    auto root = std::make_unique<View>(std::string(TypeName));
    root->Rect().Stretch();
    Window_ExamProgress* w = root->AddComponent<Window_ExamProgress>();
    View* content = ShellKit::Stretch(root.get(), "Content");
    w->m_content = content;
    ShellKit::AddColor(content, Palette::Ink, true)->color.a = 0.6f;  // the hall goes quiet; taps are swallowed
    View* paper = ShellKit::Place(content, "Paper", {0.5f, 0.5f}, {640, 820}, {0, 120});
    ShellKit::AddImage(paper, "Textures/Exam/exam_paper");
    // Despite the handle's name, the view that shakes is the whole exam paper.
    w->ref_pencil = paper;
    // The caption and the answer bar on a dark plate of their own.
    View* plate = ShellKit::Place(content, "Plate", {0.5f, 0.5f}, {820, 240}, {0, -430});
    ShellKit::AddSliced(plate, "Textures/UI/toast", 56, 50, 56, 56);
    View* title = ShellKit::Place(plate, "Title", {0.5f, 1}, {760, 90}, {0, -30});
    ShellKit::AddLabel(title, "正在答题……", TypeScale::Heading, Palette::Paper, TextAlign::MiddleCenter, true);
    View* track = ShellKit::Place(plate, "Track", {0.5f, 0}, {720, 48}, {0, 50});
    ShellKit::AddSliced(track, "Textures/UI/inform_bar", 24, 24, 24, 24)->color = Palette::Mist;
    View* fill = ShellKit::Place(track, "Bar", {0.5f, 0.5f}, {700, 30});
    engine::Image* bar = ShellKit::AddColor(fill, Palette::Sunrise, false);
    // Only a filled image responds to fillAmount: at 0.5 the bar shows 350 of its 700 width. The
    // track around it is 720 x 48, which leaves a rim of 10 at the sides and 9 above and below.
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->fillAmount = 0;
    w->ref_bar = bar;
    return root;
  });
}
