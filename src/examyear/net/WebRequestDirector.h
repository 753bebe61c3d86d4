#pragma once
// WebRequestDirector: the keyed web requests service (a Manager on the root).
// It makes the tasks, starts their visits on the engine's HTTP client (which
// the frame loop pumps) and keeps the tasks that still have visits running.
//
// How a screen asks for a fact (the region, the server time):
//   auto task = WebRequestDirector::Request("Req_0002", [h = Handle(this)](const std::string& v) {
//     if (auto* self = h.Get()) self->CallbackProvince(v);
//   });
// which is Set(row.key, cb) and then Visit(row.lookupN, row.urlN) for N = 1..5
// in order: every non-empty endpoint is asked at once, the first usable
// answer wins (RequestTask.h). Nothing blocks and nothing is called back
// inside these calls.
//
// m_tasks holds each task while a visit of it runs; a task is dropped at
// the first frame at which none runs (Set and its Visits belong in one
// call). A caller may keep its shared_ptr for as long as it likes.
// Destroying the director (the root) cancels every running visit.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "examyear/core/Manager.h"
#include "examyear/data/DataRecords.h"
#include "examyear/net/RequestInfo.h"
#include "examyear/net/RequestTask.h"

class WebRequestDirector : public Manager<WebRequestDirector> {
 public:
  static constexpr double TIME_OUT_SECONDS = 10;
  static constexpr size_t MAX_ANSWER_BYTES = size_t(1) << 20;
  static constexpr int MAX_REDIRECTS = 3;

  // A new open task named name, kept in m_tasks.
  static std::shared_ptr<RequestTask> Set(std::string name, RequestTask::Callback success);
  // Starts one visit of url for task with lookup key key; an empty url does
  // nothing. Returns at once.
  static void Visit(const std::shared_ptr<RequestTask>& task, std::string_view key, std::string_view url);
  static void Visit(const std::shared_ptr<RequestTask>& task, const RequestInfo& info) { Visit(task, info.Key, info.Url); }

  // One row of the request table as one task with its five visits.
  static std::shared_ptr<RequestTask> Request(const Data_Request& row, RequestTask::Callback success);
  // The row id of the registered request table; throws DataError when the
  // table or the row is missing.
  static std::shared_ptr<RequestTask> Request(std::string_view id, RequestTask::Callback success);
  // The row's five pairs, in order (empty addresses included).
  static std::vector<RequestInfo> Infos(const Data_Request& row);

  // Every visit's time-out (10 s in the game; tests shorten it).
  double timeoutSeconds = TIME_OUT_SECONDS;
  // The tasks with visits running, in creation order.
  const std::vector<std::shared_ptr<RequestTask>>& Tasks() const { return m_tasks; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<RequestTask>> m_tasks;
};
