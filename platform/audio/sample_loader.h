// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The loader thread: turns a slot's path into a decoded sample (from the cache, or decoded block by block) and hands
// it to the mixer as soon as its first block is ready, so a start never waits for a whole file. It also deletes
// the holds the mixer gives back, so samples are freed here and never on the audio thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/loop_stretch.h"
#include "platform/audio/sample_cache.h"
#include "platform/audio/voice.h"

namespace pad {

class VoiceMixer;
class Sample;
class SampleDecoder;

class SampleLoader {
public:
    static constexpr std::size_t CacheBudgetBytes = std::size_t{1} << 30;
    // Stretched loops, apart from the decoded files: a tempo moved back and forth finds its loops again.
    static constexpr std::size_t StretchBudgetBytes = std::size_t{256} << 20;
    // Longer loops play at their own length: a stretch of minutes would hold every other pad's start up.
    static constexpr double MaxStretchSeconds = 60.0;

    // [UI] Starts the loader thread, which decodes at the mixer's rate at the time of each request; the destructor
    // shuts it down as shutdown() does.
    explicit SampleLoader(VoiceMixer& mixer);
    ~SampleLoader();
    SampleLoader(const SampleLoader&) = delete;
    SampleLoader& operator=(const SampleLoader&) = delete;

    // [UI] Returns at once. The generation is the mixer's for this start; the terms go with its start command.
    // `assignedBpm`: the tempo the slot's file was given at, which counts its loop's beats.
    void request(int slot, uint32_t generation, const std::string& path, StartTerms terms = {},
                 double assignedBpm = 120.0);
    // [UI] Returns at once. Makes the start of `generation` (the slot's next) ready for `note` to fire on the audio
    // thread (VoiceMixer::postArm), once the file is decoded; a file that cannot be played, or a loop that must
    // first be stretched to the tempo, is not armed, and nothing is told of it.
    // `after`: the last note-on the UI had handled (ArmCommand::after).
    void arm(int slot, uint32_t generation, int note, const std::string& path, StartTerms terms, uint32_t after);
    // [UI] Returns at once. Whether looping starts play in whole beats at `bpm`, stretched with their pitch kept;
    // loops already playing take the new length at their next turn, once it is stretched (see LoopSwapCommand).
    void setLoopTempo(bool follow, double bpm);

    // [UI] With the audio thread stopped: ends the loader thread and frees every sample the mixer held.
    void shutdown();

    // [UI, any] Blocks until every request made so far has been answered (delivered to the mixer or failed).
    // For tests and benchmarks, which then know the next render starts the voice.
    void waitAnswered();
    // [UI, any] As waitAnswered, and every file is decoded to its end. Tests that render faster than real time
    // wait for this, or they would outrun the decoding.
    void waitIdle();

    // [any] Samples decoded so far, and the reason the last file failed (for diagnostics).
    uint64_t decodedFiles() const;
    // [any] Loops stretched so far (a stretch found in the cache does not count).
    uint64_t stretchedLoops() const;
    std::string lastError() const;

private:
    struct Request {
        int slot;
        uint32_t generation;
        std::string path;
        StartTerms terms;
        double assignedBpm;
        int armNote = -1;  // 0..127: an arm for that note rather than a start
        uint32_t armAfter = 0;
    };
    // What a slot's start plays, for stretching it again when the tempo moves. Loader thread only.
    struct LoopSource {
        uint32_t generation = 0;
        bool loop = false;
        double assignedBpm = 0.0;
        std::string key;
        FileStamp stamp;
        int rate = 0;
        std::shared_ptr<const Sample> original;
        int64_t given = 0;       // the length the voice was last given or is being stretched to: 0 for the file
        bool delivered = false;  // its start went to the mixer (a start may wait for its stretch)
    };
    // A stretch in steps: for a start that waits for it, or for a playing loop to turn to.
    struct StretchJob {
        std::unique_ptr<LoopStretch> stretch;  // nullptr: the start waits for its file to be decoded first
        int slot;
        uint32_t generation;
        std::string key;
        FileStamp stamp;
        int rate;
        std::optional<Request> start;
        // For a loop that played on the slot before and may start again: made after a tempo change, at that tempo,
        // so that its next start finds it in the cache. Stepped only while no start or playing loop waits.
        bool ahead = false;
        double bpm = 0.0;
    };
    struct Job {
        std::unique_ptr<SampleDecoder> decoder;
        std::shared_ptr<Sample> sample;
    };

    void run();
    void handle(const Request& request);
    void handleArm(const Request& request, bool follow);
    // The file's sample at `rate`, from the cache or with its first block decoded (the rest then decodes as a job);
    // nullptr with `error` when it cannot be played.
    std::shared_ptr<const Sample> openSample(const std::string& path, int rate, const FileStamp& stamp,
                                             std::string& error);
    void deliver(const Request& request, std::shared_ptr<const Sample> sample, int rate);
    // Hands a hold to the mixer through `post`, waiting while the return queue could not take it back.
    template <typename Post>
    void handOver(SampleHold* hold, const Post& post);
    // The length a slot's loop should have now: 0 for the file as decoded.
    int64_t wantedLength(const LoopSource& source, bool follow, double bpm) const;
    // The sample of that length from the stretch cache, or nullptr; its cache key.
    std::shared_ptr<const Sample> cachedFit(const LoopSource& source, int64_t length);
    static std::string fitKey(const LoopSource& source, int64_t length);
    void beginStretch(int slot, const LoopSource& source, int64_t length, std::optional<Request> start);
    // One step of each stretch; a finished one is cached and handed to its start or its loop.
    void stepStretches(bool follow, double bpm);
    // Keeps the slot's loop, which is over, for stretching ahead.
    void setAside(int slot);
    void stretchAhead(bool follow, double bpm);
    void startVoice(const Request& request, std::shared_ptr<const Sample> sample, int rate);
    void postLoop(int slot, const LoopSource& source, std::shared_ptr<const Sample> sample);
    // The sample a following loop's start plays now, or nullptr while the start waits for its file's decoding or
    // its stretch (a job then starts it).
    std::shared_ptr<const Sample> fittedStart(const Request& request, bool follow, double bpm);
    // Gives every playing loop whose wanted length changed the sample of its new length.
    void refreshLoops(bool follow, double bpm);
    void collectReturned();
    void publishProgress(std::size_t handled);
    void fail(const Request& request, const std::string& why);

    VoiceMixer& m_mixer;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_answered;
    uint64_t m_requested = 0;
    uint64_t m_handled = 0;
    std::size_t m_decoding = 0;  // files still being decoded, as last counted by the loader
    std::deque<Request> m_requests;
    bool m_stopping = false;
    uint64_t m_decodedFiles = 0;
    uint64_t m_stretchedLoops = 0;
    std::string m_lastError;
    bool m_follow = false;
    double m_bpm = 120.0;
    uint64_t m_retunes = 0;  // tempo changes not yet acted on

    // Loader thread only.
    SampleCache m_cache{CacheBudgetBytes};
    SampleCache m_stretched{StretchBudgetBytes};
    std::vector<LoopSource> m_loops;
    std::vector<StretchJob> m_stretchJobs;
    std::vector<LoopSource> m_idle;  // per slot: the last loop it played
    std::vector<Job> m_jobs;
    std::size_t m_outstandingHolds = 0;

    std::thread m_thread;
};

}  // namespace pad
