#pragma once
#include <string>

#include "records/Record.h"

namespace hex::RecordCheck {

// What each value of a record's head and body may be. Records come back from the store, from
// exported files and (later) from other people; one outside its ranges is refused whole.
bool Check(const Record& record, std::string* why);

}  // namespace hex::RecordCheck
