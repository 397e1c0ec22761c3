#include "platform/audio/sample_loader.h"

#include <pthread.h>
#include <sys/stat.h>

#include <chrono>

#include "platform/audio/voice_mixer.h"
#include "platform/audio/sample.h"
#include "platform/audio/sample_decoder.h"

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

SampleLoader::SampleLoader(VoiceMixer& mixer) : m_mixer(mixer)
{
    m_thread = std::thread([this] { run(); });
    // Named so that top, a debugger and the tests can tell it from the other threads.
    ::pthread_setname_np(m_thread.native_handle(), "pad-loader");
}

SampleLoader::~SampleLoader()
{
    shutdown();
}

void SampleLoader::request(int slot, uint32_t generation, const std::string& path, StartTerms terms)
{
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({slot, generation, path, terms});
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

std::string SampleLoader::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

void SampleLoader::run()
{
    std::deque<Request> batch;
    while (true) {
        {
            std::unique_lock lock(m_mutex);
            const auto called = [this] { return m_stopping || !m_requests.empty(); };
            if (m_jobs.empty() && m_outstandingHolds == 0)
                m_wake.wait(lock, called);
            else if (m_jobs.empty())
                m_wake.wait_for(lock, IdleWake, called);
            if (m_stopping)
                return;
            batch.swap(m_requests);
        }
        collectReturned();
        for (const Request& request : batch)
            handle(request);
        publishProgress(batch.size());
        batch.clear();
        // One block of each file in turn, then back to new requests: a long file never delays another pad's start.
        for (auto job = m_jobs.begin(); job != m_jobs.end();) {
            if (job->decoder->decodeBlock(*job->sample))
                ++job;
            else
                job = m_jobs.erase(job);
        }
        publishProgress(0);
        if (m_jobs.empty())
            m_cache.trim();
    }
}

void SampleLoader::publishProgress(std::size_t handled)
{
    {
        std::lock_guard lock(m_mutex);
        m_handled += handled;
        m_decoding = m_jobs.size();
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
    if (auto cached = m_cache.find(key, stamp))
        return deliver(request, std::move(cached), rate);

    auto decoder = std::make_unique<SampleDecoder>(rate);
    std::string error;
    if (!decoder->open(request.path, error))
        return fail(request, error);
    auto sample = std::make_shared<Sample>();
    bool more = true;
    while (more && sample->framesReady() == 0)
        more = decoder->decodeBlock(*sample);
    if (sample->framesReady() == 0)
        return fail(request, "the file holds no sound");
    {
        std::lock_guard lock(m_mutex);
        ++m_decodedFiles;
    }
    m_cache.insert(key, stamp, sample);
    if (more)
        m_jobs.push_back({std::move(decoder), sample});
    deliver(request, std::move(sample), rate);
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
    auto* hold = new SampleHold{std::move(sample)};
    // Keep no more holds out than the mixer's return queue takes, so the audio thread can always give them back.
    while (m_outstandingHolds >= VoiceMixer::ReturnQueueCapacity ||
           !m_mixer.postStart({request.slot, request.generation, hold, request.terms, rate})) {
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

void SampleLoader::collectReturned()
{
    while (SampleHold* hold = m_mixer.takeReturned()) {
        delete hold;
        --m_outstandingHolds;
    }
}

}  // namespace pad
