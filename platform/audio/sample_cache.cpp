// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sample_cache.h"

#include "platform/audio/sample.h"

namespace pad {

// Keeps a map of entries beside a list of their keys in order of use; each entry holds an iterator
// to its list node, so both must change together.
std::shared_ptr<const Sample> SampleCache::find(const std::string& path, const FileStamp& stamp)
{
    const auto it = m_entries.find(path);
    if (it == m_entries.end())
        return nullptr;
    if (!(it->second.stamp == stamp)) {
        m_ages.erase(it->second.age);
        m_entries.erase(it);
        return nullptr;
    }
    m_ages.splice(m_ages.begin(), m_ages, it->second.age);
    return it->second.sample;
}

void SampleCache::insert(const std::string& path, const FileStamp& stamp, std::shared_ptr<const Sample> sample)
{
    const auto it = m_entries.find(path);
    if (it != m_entries.end()) {
        m_ages.erase(it->second.age);
        m_entries.erase(it);
    }
    m_ages.push_front(path);
    m_entries.emplace(path, Entry{stamp, std::move(sample), m_ages.begin()});
}

void SampleCache::trim()
{
    std::size_t total = 0;
    for (const auto& [path, entry] : m_entries)
        total += entry.sample->bytes();
    for (auto age = m_ages.end(); total > m_budget && age != m_ages.begin();) {
        --age;
        const auto it = m_entries.find(*age);
        // A count of one means only the cache holds the sample. Skipped ones stay in the total,
        // which may therefore end above the budget.
        if (it->second.sample.use_count() > 1)
            continue;  // still playing or decoding
        total -= it->second.sample->bytes();
        m_entries.erase(it);
        // The iterator returned points to the older neighbour, so the next decrement reaches the
        // next newer key.
        age = m_ages.erase(age);
    }
}

}  // namespace pad
