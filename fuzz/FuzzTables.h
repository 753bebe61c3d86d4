#pragma once
// The sixteen table types by number (0-15, the selector byte of the table and
// content targets, in the order of tools/reliability.sh's seeds).
#include <cstdint>

#include "examyear/data/DataRecords.h"
#include "examyear/data/Datafile.h"

// Calls f((T*)nullptr) for the table type numbered selector % 16.
template <class F>
void WithTableType(uint8_t selector, F&& f) {
  switch (selector % 16) {
    case 0: f(static_cast<Audio_BGM*>(nullptr)); break;
    case 1: f(static_cast<Audio_SE*>(nullptr)); break;
    case 2: f(static_cast<Data_Vocab*>(nullptr)); break;
    case 3: f(static_cast<Data_Surname*>(nullptr)); break;
    case 4: f(static_cast<Data_Profile*>(nullptr)); break;
    case 5: f(static_cast<Data_Province*>(nullptr)); break;
    case 6: f(static_cast<Data_Request*>(nullptr)); break;
    case 7: f(static_cast<Data_Mode*>(nullptr)); break;
    case 8: f(static_cast<Data_Res*>(nullptr)); break;
    case 9: f(static_cast<Data_TimeNode*>(nullptr)); break;
    case 10: f(static_cast<Data_TimeLine*>(nullptr)); break;
    case 11: f(static_cast<Data_Buff*>(nullptr)); break;
    case 12: f(static_cast<Data_Effect*>(nullptr)); break;
    case 13: f(static_cast<Data_Task*>(nullptr)); break;
    case 14: f(static_cast<Data_Rank*>(nullptr)); break;
    default: f(static_cast<UnivCfg_Univ*>(nullptr)); break;
  }
}
