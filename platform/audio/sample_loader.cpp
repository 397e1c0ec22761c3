// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/sample_loader.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample.h"
#include "platform/audio/sample_decoder.h"
#include "platform/audio/loop_stretch.h"
#include "platform/audio/tempo_fit.h"

namespace pad {

namespace {

// While nothing decodes but the mixer holds samples, the loader wakes now and then to free those it gave back: the
// audio thread cannot signal a condition variable. With nothing out at all it sleeps until the next request.
constexpr auto IdleWake = std::chrono::milliseconds(20);

bool stampOf(const std::string& path, FileStamp& stamp)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = static_cast<int64_t>(st.st_size);
    return true;
}

}  // namespace

SampleLoader::SampleLoader(VoiceMixer& mixer)
    : m_mixer(mixer),
      m_loops(static_cast<std::size_t>(mixer.slots())),
      m_idle(static_cast<std::size_t>(mixer.slots()))
{
    m_thread = std::thread([this] { run(); });
    // Named so that top, a debugger and the tests can tell it from the other threads.
    ::pthread_setname_np(m_thread.native_handle(), "pad-loader");
}

SampleLoader::~SampleLoader()
{
    shutdown();
}

void SampleLoader::request(int slot, uint32_t generation, const std::string& path, StartTerms terms, double assignedBpm)
{
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({slot, generation, path, terms, assignedBpm});
        ++m_requested;
    }
    m_wake.notify_one();
}

void SampleLoader::arm(int slot, uint32_t generation, int note, const std::string& path, StartTerms terms,
                       uint32_t after)
{
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({slot, generation, path, terms, 0.0, note, after});
        ++m_requested;
    }
    m_wake.notify_one();
}

void SampleLoader::setLoopTempo(bool follow, double bpm)
{
    {
        std::lock_guard lock(m_mutex);
        m_follow = follow;
        m_bpm = bpm;
        ++m_retunes;
        ++m_requested;
    }
    m_wake.notify_one();
}

void SampleLoader::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping && !m_thread.joinable())
            return;
        m_stopping = true;
    }
    m_wake.notify_one();
    m_answered.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    for (SampleHold* hold : m_mixer.takeAllHolds())
        delete hold;
    m_outstandingHolds = 0;
    m_jobs.clear();
    m_stretchJobs.clear();
    m_loops.clear();
    m_idle.clear();
}

void SampleLoader::waitAnswered()
{
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [this] { return m_handled == m_requested || m_stopping; });
}

void SampleLoader::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_answered.wait(lock, [this] { return (m_handled == m_requested && m_decoding == 0) || m_stopping; });
}

uint64_t SampleLoader::decodedFiles() const
{
    std::lock_guard lock(m_mutex);
    return m_decodedFiles;
}

uint64_t SampleLoader::stretchedLoops() const
{
    std::lock_guard lock(m_mutex);
    return m_stretchedLoops;
}

std::string SampleLoader::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

void SampleLoader::run()
{
    std::deque<Request> batch;
    while (true) {
        uint64_t retunes = 0;
        bool follow = false;
        double bpm = 0.0;
        {
            std::unique_lock lock(m_mutex);
            const auto called = [this] { return m_stopping || !m_requests.empty() || m_retunes > 0; };
            const bool working = !m_jobs.empty() || !m_stretchJobs.empty();
            if (!working && m_outstandingHolds == 0)
                m_wake.wait(lock, called);
            else if (!working)
                m_wake.wait_for(lock, IdleWake, called);
            if (m_stopping)
                return;
            batch.swap(m_requests);
            retunes = std::exchange(m_retunes, 0);
            follow = m_follow;
            bpm = m_bpm;
        }
        collectReturned();
        for (const Request& request : batch) {
            if (request.armNote >= 0)
                handleArm(request, follow);
            else
                handle(request);
        }
        // Every pass, not only after a tempo change: a loop flag settled after its start, or a file decoded to its
        // end, may change what a playing loop should be.
        refreshLoops(follow, bpm);
        if (retunes > 0)
            stretchAhead(follow, bpm);
        publishProgress(batch.size() + retunes);
        batch.clear();
        // One block of each file in turn, then back to new requests: a long file never delays another pad's start.
        for (auto job = m_jobs.begin(); job != m_jobs.end();) {
            if (job->decoder->decodeBlock(*job->sample))
                ++job;
            else
                job = m_jobs.erase(job);
        }
        // Likewise one block of each stretch.
        stepStretches(follow, bpm);
        publishProgress(0);
        if (m_jobs.empty() && m_stretchJobs.empty()) {
            m_cache.trim();
            m_stretched.trim();
        }
    }
}

void SampleLoader::publishProgress(std::size_t handled)
{
    {
        std::lock_guard lock(m_mutex);
        m_handled += handled;
        m_decoding = m_jobs.size() + m_stretchJobs.size();
    }
    m_answered.notify_all();
}

void SampleLoader::handle(const Request& request)
{
    // A request that a later put or a close has overtaken is not worth decoding for.
    if (m_mixer.requestedGeneration(request.slot) != request.generation)
        return;
    FileStamp stamp;
    if (!stampOf(request.path, stamp))
        return fail(request, "no such file, or not an ordinary file");
    // A sample is cached at the rate it was decoded for: after the output moves to another rate it is decoded again.
    const int rate = m_mixer.sampleRate();
    const std::string key = std::to_string(rate) + ":" + request.path;
    setAside(request.slot);
    LoopSource& source = m_loops[static_cast<std::size_t>(request.slot)];
    source = LoopSource{request.generation, request.terms.loop, request.assignedBpm, key, stamp, rate, nullptr, 0};
    std::string error;
    auto sample = openSample(request.path, rate, stamp, error);
    if (!sample)
        return fail(request, error);
    source.original = sample;
    deliver(request, std::move(sample), rate);
}

std::shared_ptr<const Sample> SampleLoader::openSample(const std::string& path, int rate, const FileStamp& stamp,
                                                       std::string& error)
{
    const std::string key = std::to_string(rate) + ":" + path;
    if (auto cached = m_cache.find(key, stamp))
        return cached;
    auto decoder = std::make_unique<SampleDecoder>(rate);
    if (!decoder->open(path, error))
        return nullptr;
    auto sample = std::make_shared<Sample>();
    bool more = true;
    while (more && sample->framesReady() == 0)
        more = decoder->decodeBlock(*sample);
    if (sample->framesReady() == 0) {
        error = "the file holds no sound";
        return nullptr;
    }
    {
        std::lock_guard lock(m_mutex);
        ++m_decodedFiles;
    }
    m_cache.insert(key, stamp, sample);
    if (more)
        m_jobs.push_back({std::move(decoder), sample});
    return sample;
}

void SampleLoader::handleArm(const Request& request, bool follow)
{
    // An arm is for the generation after the slot's current one; a start or stop since has overtaken it. A loop
    // that follows the tempo starts stretched, which an arm does not do: it starts the normal way.
    if (m_mixer.requestedGeneration(request.slot) + 1 != request.generation || (follow && request.terms.loop))
        return;
    FileStamp stamp;
    if (!stampOf(request.path, stamp))
        return;
    const int rate = m_mixer.sampleRate();
    std::string error;
    auto sample = openSample(request.path, rate, stamp, error);
    if (!sample)
        return;
    // Never waits: an output that rests takes no arms, and a start must not queue up behind one. An arm that does
    // not fit is not made; its pad starts the normal way.
    collectReturned();
    auto* hold = new SampleHold{std::move(sample)};
    if (m_outstandingHolds >= VoiceMixer::ReturnQueueCapacity ||
        !m_mixer.postArm(
            {{request.slot, request.generation, hold, request.terms, rate}, request.armNote, request.armAfter})) {
        delete hold;
        return;
    }
    ++m_outstandingHolds;
}

void SampleLoader::fail(const Request& request, const std::string& why)
{
    {
        std::lock_guard lock(m_mutex);
        m_lastError = request.path + ": " + why;
    }
    m_mixer.markFailed(request.slot, request.generation);
}

void SampleLoader::deliver(const Request& request, std::shared_ptr<const Sample> sample, int rate)
{
    const auto index = static_cast<std::size_t>(request.slot);
    bool follow = false;
    double bpm = 0.0;
    {
        std::lock_guard lock(m_mutex);
        follow = m_follow;
        bpm = m_bpm;
    }
    m_loops[index].loop = m_mixer.loopOf(request.slot, request.generation, request.terms.loop);
    if (follow && m_loops[index].loop) {
        sample = fittedStart(request, follow, bpm);
        if (!sample)
            return;
    }
    startVoice(request, std::move(sample), rate);
}

std::shared_ptr<const Sample> SampleLoader::fittedStart(const Request& request, bool follow, double bpm)
{
    // A loop that follows the tempo starts at its fitted length, so that its first turn is already in time: the
    // start waits for the file's decoding to its end and for its stretch, unless the stretch cache has it.
    LoopSource& source = m_loops[static_cast<std::size_t>(request.slot)];
    if (!source.original->complete()) {
        if (static_cast<double>(source.original->framesReady()) > MaxStretchSeconds * source.rate)
            return source.original;
        m_stretchJobs.push_back({nullptr, request.slot, request.generation, {}, source.stamp, source.rate, request});
        return nullptr;
    }
    const int64_t length = wantedLength(source, follow, bpm);
    if (length == 0)
        return source.original;
    source.given = length;
    if (auto cached = cachedFit(source, length))
        return cached;
    // A stretch made ahead for this very loop becomes the start's own.
    const std::string key = fitKey(source, length);
    for (StretchJob& job : m_stretchJobs) {
        if (job.ahead && job.key == key && job.stamp == source.stamp) {
            job.ahead = false;
            job.slot = request.slot;
            job.generation = request.generation;
            job.start = request;
            return nullptr;
        }
    }
    beginStretch(request.slot, source, length, request);
    return nullptr;
}

void SampleLoader::startVoice(const Request& request, std::shared_ptr<const Sample> sample, int rate)
{
    m_loops[static_cast<std::size_t>(request.slot)].delivered = true;
    handOver(new SampleHold{std::move(sample)}, [&](SampleHold* hold) {
        return m_mixer.postStart({request.slot, request.generation, hold, request.terms, rate});
    });
}

void SampleLoader::postLoop(int slot, const LoopSource& source, std::shared_ptr<const Sample> sample)
{
    handOver(new SampleHold{std::move(sample)}, [&](SampleHold* hold) {
        return m_mixer.postLoopSwap({slot, source.generation, hold, source.rate});
    });
}

template <typename Post>
void SampleLoader::handOver(SampleHold* hold, const Post& post)
{
    // Keep no more holds out than the mixer's return queue takes, so the audio thread can always give them back.
    while (m_outstandingHolds >= VoiceMixer::ReturnQueueCapacity || !post(hold)) {
        collectReturned();
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                delete hold;
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ++m_outstandingHolds;
}

int64_t SampleLoader::wantedLength(const LoopSource& source, bool follow, double bpm) const
{
    if (!follow || !source.loop || !source.original || !source.original->complete())
        return 0;
    const int64_t length = source.original->framesReady();
    if (static_cast<double>(length) > MaxStretchSeconds * source.rate)
        return 0;
    const int beats = TempoFit::beats(length, source.rate, source.assignedBpm);
    const int64_t fit = TempoFit::frames(beats, bpm, source.rate);
    return fit == length ? 0 : fit;
}

std::string SampleLoader::fitKey(const LoopSource& source, int64_t length)
{
    // The stretch depends only on the decoded file and the length asked for.
    return std::to_string(length) + "@" + source.key;
}

std::shared_ptr<const Sample> SampleLoader::cachedFit(const LoopSource& source, int64_t length)
{
    return m_stretched.find(fitKey(source, length), source.stamp);
}

void SampleLoader::beginStretch(int slot, const LoopSource& source, int64_t length, std::optional<Request> start)
{
    m_stretchJobs.push_back({std::make_unique<LoopStretch>(source.original, length, source.rate), slot,
                             source.generation, fitKey(source, length), source.stamp, source.rate, std::move(start)});
}

void SampleLoader::stepStretches(bool follow, double bpm)
{
    const bool urgent = std::any_of(m_stretchJobs.begin(), m_stretchJobs.end(),
                                    [](const StretchJob& job) { return !job.ahead; });
    std::vector<Request> decoded;  // starts whose files are now whole, fitted after the loop (it adds jobs)
    for (auto job = m_stretchJobs.begin(); job != m_stretchJobs.end();) {
        const LoopSource& source = m_loops[static_cast<std::size_t>(job->slot)];
        // A loop's stretch that its loop no longer wants (the tempo moved on again, the slot was stopped) is
        // dropped; a start's is not, since the start waits for it.
        bool wanted = false;
        if (job->ahead)
            wanted = follow && job->bpm == bpm;
        else
            wanted = m_mixer.requestedGeneration(job->slot) == job->generation &&
                     (job->start || source.given == job->stretch->frames());
        if (!wanted) {
            job = m_stretchJobs.erase(job);
            continue;
        }
        if (!job->stretch) {
            // A start waiting for its file's decoding, which the decoding jobs advance.
            const Sample& original = *source.original;
            if (original.complete() || static_cast<double>(original.framesReady()) > MaxStretchSeconds * source.rate) {
                decoded.push_back(*job->start);
                job = m_stretchJobs.erase(job);
            } else {
                ++job;
            }
            continue;
        }
        if ((job->ahead && urgent) || job->stretch->step()) {
            ++job;
            continue;
        }
        std::shared_ptr<const Sample> stretched = job->stretch->result();
        m_stretched.insert(job->key, job->stamp, stretched);
        {
            std::lock_guard lock(m_mutex);
            ++m_stretchedLoops;
        }
        if (job->ahead) {
            // Only for the cache.
        } else if (job->start) {
            // What the voice starts with, whatever the tempo did meanwhile: refreshLoops then puts it right.
            m_loops[static_cast<std::size_t>(job->slot)].given = job->stretch->frames();
            startVoice(*job->start, std::move(stretched), job->rate);
        } else if (source.delivered) {
            postLoop(job->slot, source, std::move(stretched));
        }
        job = m_stretchJobs.erase(job);
    }
    for (const Request& request : decoded)
        if (auto sample = fittedStart(request, follow, bpm))
            startVoice(request, std::move(sample), m_loops[static_cast<std::size_t>(request.slot)].rate);
}

void SampleLoader::refreshLoops(bool follow, double bpm)
{
    for (int slot = 0; slot < static_cast<int>(m_loops.size()); ++slot) {
        LoopSource& source = m_loops[static_cast<std::size_t>(slot)];
        if (!source.original)
            continue;
        if (m_mixer.requestedGeneration(slot) != source.generation) {
            setAside(slot);  // the slot moved on
            continue;
        }
        if (!source.delivered)
            continue;  // its start waits for a stretch, which then brings it up to date here
        source.loop = m_mixer.loopOf(slot, source.generation, source.loop);
        const int64_t length = wantedLength(source, follow, bpm);
        if (length == source.given)
            continue;
        source.given = length;
        std::shared_ptr<const Sample> sample = length == 0 ? source.original : cachedFit(source, length);
        if (sample)
            postLoop(slot, source, std::move(sample));
        else
            beginStretch(slot, source, length, std::nullopt);
    }
}

void SampleLoader::setAside(int slot)
{
    LoopSource& source = m_loops[static_cast<std::size_t>(slot)];
    LoopSource& idle = m_idle[static_cast<std::size_t>(slot)];
    if (source.original && source.loop && source.original->complete()) {
        idle = std::move(source);
        idle.given = 0;
    } else if (source.original && idle.original && idle.key == source.key) {
        idle = LoopSource{};  // the same file, no longer looping
    }
    source = LoopSource{};
}

void SampleLoader::stretchAhead(bool follow, double bpm)
{
    for (int slot = 0; slot < static_cast<int>(m_idle.size()); ++slot) {
        const LoopSource& idle = m_idle[static_cast<std::size_t>(slot)];
        const int64_t length = wantedLength(idle, follow, bpm);
        if (length == 0 || cachedFit(idle, length))
            continue;
        const std::string key = fitKey(idle, length);
        const bool under = std::any_of(m_stretchJobs.begin(), m_stretchJobs.end(), [&](const StretchJob& job) {
            return job.key == key && job.stamp == idle.stamp;
        });
        if (under)
            continue;
        m_stretchJobs.push_back({std::make_unique<LoopStretch>(idle.original, length, idle.rate), slot, 0, key,
                                 idle.stamp, idle.rate, std::nullopt, true, bpm});
    }
}

void SampleLoader::collectReturned()
{
    while (SampleHold* hold = m_mixer.takeReturned()) {
        delete hold;
        --m_outstandingHolds;
    }
}

}  // namespace pad
