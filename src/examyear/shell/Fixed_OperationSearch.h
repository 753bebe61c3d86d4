#pragma once
// Fixed_OperationSearch: a footer with a main, a sub and an extra button,
// which call OperationMain, OperationSub and OperationExtra of the current
// screen. It opens and closes as every footer does.
#include "examyear/shell/Fixed_Operation.h"

class Fixed_OperationSearch : public FixedFooter {
 public:
  static constexpr std::string_view TypeName = "Fixed_OperationSearch";

  OperationButton ref_btnMain;
  OperationButton ref_btnSub;
  OperationButton ref_btnExtra;

  static void RegisterLayout();
};
