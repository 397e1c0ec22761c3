// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoded samples by path and modification time, so that a pad started again plays at once without decoding.
// A changed file (new time or size) is decoded afresh. Loader thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace pad {

class Sample;

struct FileStamp {
    int64_t modifiedNs = 0;
    int64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

class SampleCache {
public:
    // [loader] Every member.
    explicit SampleCache(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    std::shared_ptr<const Sample> find(const std::string& path, const FileStamp& stamp);
    void insert(const std::string& path, const FileStamp& stamp, std::shared_ptr<const Sample> sample);

    // Drops the least recently used samples that no voice holds until the decoded bytes fit the budget.
    void trim();

    std::size_t entries() const { return m_entries.size(); }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const Sample> sample;
        std::list<std::string>::iterator age;
    };
    std::size_t m_budget;
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_ages;  // most recent first
};

}  // namespace pad
