/*
 * Keeps request tasks alive while their visits run and gives each visit the same limits. Set or
 * Request creates and lists a task, Visit starts a GET for it, and Update removes tasks that have
 * none running.
 */
#include "examyear/net/WebRequestDirector.h"

#include "engine/log/Log.h"

// A new task has no visits yet, so an Update before the first Visit takes it off the list; Visit
// then lists it again.
std::shared_ptr<RequestTask> WebRequestDirector::Set(std::string name, RequestTask::Callback success) {
  auto task = std::make_shared<RequestTask>(std::move(name), std::move(success));
  s()->m_tasks.push_back(task);
  return task;
}

void WebRequestDirector::Visit(const std::shared_ptr<RequestTask>& task, std::string_view key, std::string_view url) {
  // Request passes all five pairs of a row, and those with an empty url are dropped here.
  if (!task || url.empty()) return;
  WebRequestDirector* director = s();
  // A task made elsewhere is kept while its visits run, like one of Set's.
  bool known = false;
  for (const auto& t : director->m_tasks) known = known || t == task;
  if (!known) director->m_tasks.push_back(task);
  engine::HttpGetOptions options;
  options.timeoutSeconds = director->timeoutSeconds;
  options.maxBodyBytes = MAX_ANSWER_BYTES;
  options.maxRedirects = MAX_REDIRECTS;
  task->RequestErrand(std::string(key), std::string(url), options);
}

std::vector<RequestInfo> WebRequestDirector::Infos(const Data_Request& row) {
  return {{row.lookup1.str(), row.url1.str()},
          {row.lookup2.str(), row.url2.str()},
          {row.lookup3.str(), row.url3.str()},
          {row.lookup4.str(), row.url4.str()},
          {row.lookup5.str(), row.url5.str()}};
}

std::shared_ptr<RequestTask> WebRequestDirector::Request(const Data_Request& row, RequestTask::Callback success) {
  std::shared_ptr<RequestTask> task = Set(row.key.str(), std::move(success));
  for (const RequestInfo& info : Infos(row)) Visit(task, info);
  return task;
}

std::shared_ptr<RequestTask> WebRequestDirector::Request(std::string_view id, RequestTask::Callback success) {
  GameManager* root = GameManager::s();
  if (!root) throw std::logic_error("[WebRequestDirector.Request] there is no root with a request table");
  return Request(root->FindData<Data_Request>().Get(id), std::move(success));
}

// A task that has delivered stays listed until its remaining visits complete.
void WebRequestDirector::Update() {
  std::erase_if(m_tasks, [](const std::shared_ptr<RequestTask>& t) { return t->RunningVisits() == 0; });
}

void WebRequestDirector::OnDestroy() {
  // Cancelling is needed besides clearing, because each pending completion holds its own reference
  // to the task and could still call back.
  for (const auto& t : m_tasks) t->CancelVisits();
  m_tasks.clear();
}
