#pragma once
#include "base/Bytes.h"

namespace hex {

// One row of a content table sheet; reads itself from the table file.
class ITableData {
public:
    virtual ~ITableData() = default;
    // False when the data ends inside the row.
    virtual bool Load(ByteReader& reader) = 0;
    virtual int GetEntry() const = 0;
};

}  // namespace hex
