// Internals shared by the store's own sources; nothing outside store/ includes this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/RecordStore.h"

namespace store_detail {

struct Record {
    uint64_t seq;    // position in the group's list order (ascending = insertion order)
    int32_t index;   // 1-based index among the records of its key
    int32_t count;   // value count
    uint64_t offset; // first value in KeyRecords::values
};

// The records of one key in one group, in list order. Indices are implicit (position + 1)
// while `consistent` holds; only a loaded file can break that, and such keys take slow paths.
struct KeyRecords {
    std::vector<Record> recs;
    std::vector<float> values;
    uint64_t garbage = 0; // values no longer referenced by any record
    bool consistent = true;

    const float* valuesOf(const Record& r) const { return values.data() + r.offset; }
    float* valuesOf(const Record& r) { return values.data() + r.offset; }
};

struct Group {
    std::string name;
    std::unordered_map<int32_t, KeyRecords> keys; // no empty entries
    int64_t recordCount = 0;
    std::vector<StoreGroupEntry> entries;
    std::unordered_map<uint64_t, std::vector<StoreSubEntry>> subs; // non-empty sub-lists by seq
};

struct Store {
    std::vector<std::unique_ptr<Group>> groups;
    std::vector<StoreKeyStatistics> statistics;
    std::vector<StoreExtraEntry> extras;
    uint64_t nextSeq = 1;
};

Store& TheStore();
Group* FindGroupById(int id);

// Appends a record as read from a file: no value-count test, index taken as given.
void AppendLoadedRecord(Group& group, int32_t key, int32_t index, const float* values,
                        int32_t count, std::vector<StoreSubEntry>&& subs);

// The records of a group in list order, as (key, record) pairs.
struct OrderedRecord {
    int32_t key;
    const KeyRecords* keyRecords;
    const Record* record;
};
std::vector<OrderedRecord> GroupListOrder(const Group& group);

} // namespace store_detail
