// SPDX-License-Identifier: GPL-3.0-or-later
// make_default_kit OUTPUT_FOLDER: synthesises the eighteen sounds of the default kit and writes them as
// S1.mp3 .. S16.mp3, B1.mp3 and B2.mp3 into the folder (made if missing). Exits 0 only if every file was written.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/kit/kit_table.h"
#include "tools/kit/mp3_writer.h"

int main(int argc, char** argv)
{
    using namespace pad::kit;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_default_kit OUTPUT_FOLDER\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "make_default_kit: %s is not a folder that can be written to\n", folder.c_str());
        return 1;
    }

    // The sounds are independent and deterministic: render and encode each on a thread of its own.
    const auto& sounds = kitSounds();
    std::vector<std::string> errors(sounds.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        workers.emplace_back([&, i] {
            const KitSound& sound = sounds[i];
            errors[i] = writeMp3AtPeak(folder / (std::string(sound.name) + ".mp3"), sound.render(sound), sound.peakDb);
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    int failed = 0;
    for (const std::string& error : errors) {
        if (!error.empty()) {
            std::fprintf(stderr, "make_default_kit: %s\n", error.c_str());
            ++failed;
        }
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (failed)
        return 1;
    std::printf("make_default_kit: wrote %zu sounds to %s in %.2f s\n", sounds.size(), folder.c_str(), took);
    return 0;
}
