#pragma once
// RequestTask: one fact asked of the web (a region, a server time), asked of
// several mirror endpoints at once. The first answer that yields a usable
// value calls SuccessCallback with it, once; later answers are ignored. A
// task whose visits all fail never calls back and nobody is told.
//
// Made by WebRequestDirector::Set (or Request, for a whole row of the request
// table); each Visit asks one endpoint:
//   WebRequestDirector::Set("Req_0003", cb)->Visit("data/t", url1).Visit("t", url2);
//
// One visit (RequestErrand): a GET with the director's time-out (10 s for the
// whole request: resolve, connect, transfer), answers over 1 MiB refused,
// redirects followed at most 3 times and within http/https, certificates
// checked. Completion is handled in the frame loop (the HTTP client's Pump),
// never inside Visit. Then, unless the task has delivered already:
// - a failed transfer or a final status outside 200-299: the client's error
//   text is logged as an error;
// - otherwise the answer is logged ("[RequestTask.RequestErrand]= ", the first
//   512 bytes, control characters escaped) and the value looked up with the
//   visit's key: an empty key takes the whole (non-empty) body; FindVal
//   otherwise. No value: "[RequestTask.RequestErrand] Invalid data for KEY= "
//   and the key, as an error; the task stays open for the other mirrors.
//
// The callback runs from the frame loop, maybe after the screen that asked
// has gone: a caller that touches its views captures a Handle and checks it.
// An exception from the callback is logged; the task counts as delivered.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"

class RequestTask : public std::enable_shared_from_this<RequestTask> {
 public:
  using Callback = std::function<void(const std::string&)>;

  RequestTask(std::string name, Callback success) : Name(std::move(name)), SuccessCallback(std::move(success)) {}

  // False until a visit has delivered a value; true from then on.
  bool State = false;
  const std::string Name;
  const Callback SuccessCallback;

  // WebRequestDirector::Visit(this, key, url); returns this task to chain.
  RequestTask& Visit(std::string_view key, std::string_view url);

  // Starts one visit of url (not empty) now; the director calls it.
  void RequestErrand(const std::string& key, const std::string& url, const engine::HttpGetOptions& options);

  // Visits started and not yet completed.
  size_t RunningVisits() const { return m_running.size(); }
  // Drops the running visits; their completions never run.
  void CancelVisits();

  // The value for key in an answer; false when there is none. The answer is
  // parsed whole as JSON first; only when that fails is its braced part
  // (BracedPart) parsed, for answers wrapped in other text. Then:
  // - a key with "/" loses its spaces and is split at each "/" (empty pieces
  //   stay keys); each piece must be a member of the current object;
  // - a key without "/" names a member of the root object;
  // - missing members, a non-object with pieces left, or null fail.
  // found: a string's characters, a number's decimal text (integers whole),
  // True/False, and compact JSON for an object or array. Never throws.
  // Public for its table of cases; only RequestErrand uses it.
  static bool FindVal(std::string_view key, std::string_view content, std::string& found);

  // The braced part of a wrapped answer, a linear scan giving what a search
  // for "\{.+\}" with "." not crossing "\n" gives: on the first line ("\n"
  // ends a line) whose last "}" stands at least two places after its first
  // "{", from that "{" to that "}". None when no line has one.
  static std::optional<std::string_view> BracedPart(std::string_view content);

  // What the log keeps of an answer: its first 512 bytes (not cutting a UTF-8
  // sequence), control characters escaped (\n, \r, \t, \xNN), and the full
  // size when cut.
  static std::string LogExcerpt(std::string_view body);

 private:
  void Completed(engine::HttpRequestId id, const std::string& key, const std::string& url, const engine::HttpResponse& r);
  std::vector<engine::HttpRequestId> m_running;
};
