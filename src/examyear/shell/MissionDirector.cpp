#include "examyear/shell/MissionDirector.h"

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/DrawAhead.h"
#include "examyear/ui/TypeScale.h"
#include "engine/time/Deferred.h"
#include "examyear/shell/FixedDirector.h"
#include "examyear/shell/OverlayDirector.h"
#include "examyear/shell/WindowDirector.h"

using engine::Handle;
using engine::View;

namespace {

Project* RequireProject(const char* who) {
  Project* project = Project::s();
  if (!project || !project->MissionParent())
    engine::Log::Error(std::string("[MissionDirector.") + who + "] there is no project to show screens in.");
  return project && project->MissionParent() ? project : nullptr;
}

// A screen move's target is drawn ahead while the cover is up: its tree,
// and the type scale's fonts, which the texts its Open sets will need.
void DrawAheadBehindCover(MissionBase* screen) {
  for (float size : {TypeScale::Heading, TypeScale::Title, TypeScale::Figure, TypeScale::Button, TypeScale::Body,
                     TypeScale::Hint, TypeScale::Label, TypeScale::Caption, TypeScale::Small, TypeScale::Tiny})
    for (bool bold : {false, true}) engine::DrawAhead::QueueFont(size, bold);
  engine::DrawAhead::Queue(screen->GetView());
}

}  // namespace

void MissionDirector::Awake() { Navigation::Register(&m_navigation); }

void MissionDirector::OnDestroy() { Navigation::Unregister(&m_navigation); }

MissionBase* MissionDirector::CurrentScreen() {
  MissionDirector* d = Existing();
  return d ? d->Current.Get() : nullptr;
}

void MissionDirector::RefreshCurrent() {
  if (MissionBase* current = CurrentScreen()) current->Refresh();
}

// [SECTION] Window closing of the moves
void MissionDirector::CloseAllWindows() {
  FixedDirector::s()->CloseAll();
  WindowDirector::s()->CloseAll();
}

void MissionDirector::CloseAllWindowsAtOnce() {
  FixedDirector::s()->CloseAllActive();
  WindowDirector::s()->CloseAllActive();
}

void MissionDirector::ClearAllWindows() {
  FixedDirector::s()->Clear();
  WindowDirector::s()->Clear();
}

void MissionDirector::BeginMove(Project* project) {
  ++m_movesPending;
  project->SetNoTouch(true);
}

void MissionDirector::EndMove(Project* project) {
  if (m_movesPending > 0) --m_movesPending;
  // A move started while this one waited keeps the cover up until it ends.
  if (m_movesPending == 0) project->SetNoTouch(false);
}

void MissionDirector::StartWait(const WaitObject& wait, std::function<void()> then) {
  WaitObject::For(wait, std::move(then)).StartOn(this);
}

// [SECTION] Goto, Jumpto
MissionBase* MissionDirector::Replace(const std::string& name, bool darken, const CreateFn& create) {
  Project* project = RequireProject(darken ? "Goto" : "Jumpto");
  if (!project) return nullptr;
  // Built before the first step, so a screen that cannot be made refuses
  // the move with nothing changed.
  MissionBase* screen = create();
  if (!screen) return nullptr;
  screen->GetView()->SetActive(false);

  // The old instances: every screen of the layer but the new one.
  std::vector<Handle<MissionBase>> olds;
  View* layer = project->MissionParent();
  for (MissionBase* m : layer->GetComponentsInChildren<MissionBase>(true))
    if (m != screen && m->GetView()->Parent() == layer) olds.emplace_back(m);

  BeginMove(project);
  ++m_replaces;
  m_lastReplaceDarkens = darken;
  CloseAllWindows();
  if (MissionBase* current = Current.Get()) current->Close();
  m_missionKeys.clear();
  if (darken) OverlayDirector::s()->DarkenIn(MISSION_SMOOTH_TIME, true);
  Current = screen;
  screen->Name = name;
  m_missionKeys.push_back(name);
  screen->Init();
  DrawAheadBehindCover(screen);

  Handle<Project> projectHandle = project;
  Handle<MissionBase> target = screen;
  WaitObject::ForTime(MISSION_SMOOTH_TIME, [this, darken, projectHandle, olds = std::move(olds), target, name] {
    // A move started by code while this one waited may have made another
    // screen current: that one is kept, shown and registered too.
    MissionBase* current = Current.Get();
    for (const Handle<MissionBase>& old : olds)
      if (MissionBase* m = old.Get(); m && m != current) View::Destroy(m->GetView());
    if (current) current->GetView()->SetActive(true);
    Children.clear();
    if (darken) ClearAllWindows();
    if (MissionBase* t = target.Get()) Children[name] = t;
    if (current && current != target.Get()) Children[current->Name] = current;
    if (darken) OverlayDirector::s()->DarkenOut(MISSION_SMOOTH_TIME);
    if (current) current->Open();
    if (Project* p = projectHandle.Get()) EndMove(p);
  }).StartOn(this);
  return screen;
}

// [SECTION] Call, Jump
MissionBase* MissionDirector::Push(const std::string& name, bool darken, const CreateFn& create,
                                   std::optional<WaitObject> wait) {
  Project* project = RequireProject(darken ? "Call" : "Jump");
  if (!project) return nullptr;
  MissionBase* reused = FindLive(name);
  MissionBase* created = nullptr;
  if (!reused) {
    created = create();
    if (!created) return nullptr;
    created->GetView()->SetActive(false);
  }

  BeginMove(project);
  CloseAllWindows();
  if (!IsDesktop())
    if (MissionBase* current = Current.Get()) current->Close();
  if (darken) OverlayDirector::s()->DarkenIn(MISSION_SMOOTH_TIME, true);
  // Find-or-create.
  MissionBase* screen = reused;
  if (reused) {
    if (std::find(m_missionKeys.begin(), m_missionKeys.end(), name) == m_missionKeys.end())
      m_missionKeys.push_back(name);
  } else {
    screen = created;
    Children[name] = screen;
    m_missionKeys.push_back(name);
    screen->Init();
    screen->Name = name;
  }

  Handle<Project> projectHandle = project;
  std::function<void()> completion;
  if (darken) {
    completion = [this, projectHandle] {
      Project* p = projectHandle.Get();
      CloseAllWindowsAtOnce();
      // The layer's first element is never hidden here.
      if (p) {
        View* layer = p->MissionParent();
        for (size_t i = 1; i < layer->ChildCount(); ++i) layer->Child(i)->SetActive(false);
      }
      MissionBase* current = Current.Get();
      if (current) current->GetView()->SetActive(true);
      OverlayDirector::s()->DarkenOut(MISSION_SMOOTH_TIME);
      if (!IsDesktop() && current) current->Open();
      if (p) EndMove(p);
    };
  } else {
    completion = [this, projectHandle] {
      if (Project* p = projectHandle.Get()) EndMove(p);
    };
  }
  StartWait(wait ? *wait : WaitObject(MISSION_SMOOTH_TIME), std::move(completion));
  Current = screen;
  if (darken) DrawAheadBehindCover(screen);
  // Jump shows the new screen at once, over the previous one.
  if (!darken && !IsDesktop()) screen->Open();
  return screen;
}

// [SECTION] Return, JumpBack
void MissionDirector::Pop(bool darken) {
  if (m_missionKeys.size() <= 1) return;
  Project* project = RequireProject(darken ? "Return" : "JumpBack");
  if (!project) return;
  BeginMove(project);
  CloseAllWindows();
  if (!IsDesktop())
    if (MissionBase* current = Current.Get()) current->Close();
  if (darken) OverlayDirector::s()->DarkenIn(MISSION_SMOOTH_TIME, true);
  m_missionKeys.pop_back();
  Handle<MissionBase> popped = Current;

  Handle<Project> projectHandle = project;
  WaitObject::ForTime(MISSION_SMOOTH_TIME, [this, darken, popped, projectHandle, replaces = m_replaces] {
    CloseAllWindowsAtOnce();
    if (MissionBase* p = popped.Get()) p->GetView()->SetActive(false);
    // A Goto or Jumpto started by code while this waited (say a video's late
    // completion) has replaced the stack: its target is current, and it
    // shows, opens and registers that one itself when its own wait ends.
    const bool overtaken = m_replaces != replaces;
    if (!overtaken && !m_missionKeys.empty()) {
      auto it = Children.find(m_missionKeys.back());
      if (it != Children.end() && it->second)
        Current = it->second;
      else
        engine::Log::Error("[MissionDirector.Return] no live screen " + m_missionKeys.back() + " to return to.");
    }
    if (darken && !(overtaken && m_lastReplaceDarkens)) OverlayDirector::s()->DarkenOut(MISSION_SMOOTH_TIME);
    if (!overtaken)
      if (MissionBase* current = Current.Get()) current->Open();
    if (Project* p = projectHandle.Get()) EndMove(p);
  }).StartOn(this);
}
