// What the web answers feed: FindVal with a key and an answer (split at the
// first NUL byte), the braced part of a wrapped answer, the log excerpt, and
// the title's callbacks (region over the shipped province table, server
// time) on a run state. The first byte picks. Checked: the braced part lies
// in the answer on one line from "{" to "}"; the excerpt stays short; the
// region taken is a province id or the one held before.
#include <string>
#include <string_view>

#include "FuzzTargets.h"
#include "FuzzWorld.h"
#include "examyear/net/RequestTask.h"
#include "examyear/run/GameStatus.h"
#include "examyear/screens/Controller_Title.h"

void FuzzWeb(const uint8_t* data, size_t size) {
  if (size == 0) return;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: {
      size_t nul = text.find('\0');
      std::string_view key = nul == std::string_view::npos ? std::string_view() : text.substr(0, nul);
      std::string_view content = nul == std::string_view::npos ? text : text.substr(nul + 1);
      std::string found;
      (void)RequestTask::FindVal(key, content, found);
      break;
    }
    case 1: {
      auto part = RequestTask::BracedPart(text);
      if (!part) break;
      if (part->data() < text.data() || part->data() + part->size() > text.data() + text.size() || part->size() < 3 ||
          part->front() != '{' || part->back() != '}' || part->find('\n') != std::string_view::npos)
        throw FuzzFailure("BracedPart gave what is not a braced part of one line");
      break;
    }
    case 2:
      if (RequestTask::LogExcerpt(text).size() > 512 * 4 + 64) throw FuzzFailure("the log excerpt is not short");
      break;
    default: {
      FuzzWorld world;
      const auto& provinces = world.Shipped<Data_Province>();
      GameStatus status;
      status.title_region = "before";
      const std::string result(text);
      if (data[0] % 5 == 3) {
        Controller_Title::ApplyProvince(status, result, 250000, nullptr);
        if (status.title_region != "before" && !provinces.Dict.find(status.title_region))
          throw FuzzFailure("the region taken is no province");
      } else {
        Controller_Title::ApplyTimestamp(status, result);
      }
      break;
    }
  }
}
