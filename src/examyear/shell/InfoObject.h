#pragma once
// InfoObject: a plain record of nine public fields, all set by its one
// constructor in this order. Kept for the framework; the game creates none.
#include <functional>
#include <string>

class InfoObject {
 public:
  InfoObject(bool state_, std::string path_, std::string id_, std::string name_, std::string content_,
             std::string data_, std::string button_, std::function<void()> action_, std::string extra_)
      : state(state_),
        path(std::move(path_)),
        id(std::move(id_)),
        name(std::move(name_)),
        content(std::move(content_)),
        data(std::move(data_)),
        button(std::move(button_)),
        action(std::move(action_)),
        extra(std::move(extra_)) {}

  bool state;
  std::string path;
  std::string id;
  std::string name;
  std::string content;
  std::string data;
  std::string button;
  std::function<void()> action;
  std::string extra;
};
